#include "player/dialogs/basesettingstab.h"
#include "player/dialogs/settingspanel.h"
#include "player/dialogs/settingsrecordingtab.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// A page that logs its save and may refuse OK or ask for a restart.
class RecordingTab : public BaseSettingsTab
{
public:
    RecordingTab(QWidget* parent, QStringList& log, const QString& name, bool refuse, bool restartOnSave)
        : BaseSettingsTab(parent)
        , m_log(log)
        , m_name(name)
        , m_refuse(refuse)
        , m_restartOnSave(restartOnSave)
    {
    }

    void loadSettings() override { m_log << m_name + " load"; }
    void saveSettings() override
    {
        m_log << m_name + " save";
        if (m_restartOnSave)
            requireRestart();
    }
    bool canAccept() override { return !m_refuse; }

private:
    QStringList& m_log;
    QString m_name;
    bool m_refuse;
    bool m_restartOnSave;
};

// The frame tests run on pages of their own in place of the real ones.
void removeBuiltPages(SettingsPanel& panel)
{
    panel.tabWidget()->clear();
}

void pressOk(SettingsPanel& panel)
{
    panel.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The settings dialog's frame: OK saves the pages in order and reports
// once; a page may stop OK; Cancel saves nothing.
class TestSettingsPanel : public QObject
{
    Q_OBJECT
private slots:
    void theFrameIsTheSettingsWindowWithOkAndCancel()
    {
        SettingsPanel panel;
        QCOMPARE(panel.objectName(), QString("SettingsPanelClass"));
        QCOMPARE(panel.windowTitle(), QString("Settings"));
        QCOMPARE(panel.size(), QSize(666, 499));
        QCOMPARE(panel.maximumSize(), QSize(1024, 1024));
        QVERIFY(panel.findChild<QTabWidget*>("tabWidget"));
        QCOMPARE(panel.findChild<QDialogButtonBox*>("buttonBox")->standardButtons(),
                 QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    void theDialogBuildsItsPagesInOrder()
    {
        SettingsPanel panel;
        QStringList titles;
        for (int i = 0; i < panel.tabWidget()->count(); ++i)
            titles << panel.tabWidget()->tabText(i);
        QCOMPARE(titles, (QStringList{"General", "Recording", "Sound"}));
        QCOMPARE(panel.tabWidget()->currentIndex(), 0);
        QCOMPARE(panel.tabWidget()->widget(0)->objectName(), QString("SettingsGeneralTab"));
        QCOMPARE(panel.tabWidget()->widget(1)->objectName(), QString("SettingsRecordingTab"));
        QCOMPARE(panel.tabWidget()->widget(2)->objectName(), QString("SettingsSoundTab"));
        QCOMPARE(static_cast<QWidget*>(panel.recordingTab()), panel.tabWidget()->widget(1));
    }

    // Escape on a page closes the dialog, not the page.
    void escapeOnAPageRejectsTheDialog()
    {
        SettingsPanel panel;
        panel.show();
        QWidget* page = panel.tabWidget()->currentWidget();
        QTest::keyClick(page, Qt::Key_Escape);
        QCOMPARE(panel.result(), int(QDialog::Rejected));
        QVERIFY(!panel.isVisible());
        QVERIFY(!page->isHidden());
    }

    void okSavesEveryPageAndReportsOnce_data()
    {
        QTest::addColumn<bool>("restartOnSecond");
        QTest::newRow("no restart") << false;
        QTest::newRow("the last page needs a restart") << true;
    }

    void okSavesEveryPageAndReportsOnce()
    {
        QFETCH(bool, restartOnSecond);
        QStringList log;
        SettingsPanel panel;
        removeBuiltPages(panel);
        panel.addTab(new RecordingTab(&panel, log, "General", false, false), "General");
        panel.addTab(new RecordingTab(&panel, log, "Sound", false, restartOnSecond), "Sound");
        QSignalSpy changed(&panel, &SettingsPanel::signal_settingsChanged);
        panel.show();
        pressOk(panel);
        QCOMPARE(log, (QStringList{"General load", "Sound load", "General save", "Sound save"}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), restartOnSecond);
        QCOMPARE(panel.result(), int(QDialog::Accepted));
        QCOMPARE(panel.tabWidget()->tabText(1), QString("Sound"));
    }

    void aPageThatRefusesKeepsTheDialogOpenWithoutReport()
    {
        QStringList log;
        SettingsPanel panel;
        removeBuiltPages(panel);
        panel.addTab(new RecordingTab(&panel, log, "General", false, false), "General");
        panel.addTab(new RecordingTab(&panel, log, "Recording", true, false), "Recording");
        panel.addTab(new RecordingTab(&panel, log, "Sound", false, false), "Sound");
        QSignalSpy changed(&panel, &SettingsPanel::signal_settingsChanged);
        panel.show();
        pressOk(panel);
        QCOMPARE(log.filter("save"), QStringList{"General save"});
        QCOMPARE(changed.size(), 0);
        QVERIFY(panel.isVisible());
    }

    void cancelSavesNothingAndReportsNothing()
    {
        QStringList log;
        SettingsPanel panel;
        removeBuiltPages(panel);
        panel.addTab(new RecordingTab(&panel, log, "General", false, true), "General");
        QSignalSpy changed(&panel, &SettingsPanel::signal_settingsChanged);
        panel.show();
        panel.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(log, QStringList{"General load"});
        QCOMPARE(changed.size(), 0);
        QCOMPARE(panel.result(), int(QDialog::Rejected));
    }
};

VELMORA_TEST_MAIN(TestSettingsPanel)
#include "test_settingspanel.moc"
