/*
 * Tests the frame of the settings dialog: how OK runs through the pages and what it reports. Some
 * tests replace the built pages with RecordingTab pages that write their load and save calls to a
 * shared log, so the order of calls can be compared. Others keep the built pages and check their
 * order or how often the settings file is written. OK first asks the pages whether they accept,
 * then saves them and emits signal_settingsChanged with the restart flag.
 */
#include "player/dialogs/basesettingstab.h"
#include "player/dialogs/settingspanel.h"
#include "player/dialogs/settingsrecordingtab.h"
#include "player/storage/settingsstore.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// A page that logs its save and may refuse OK or ask for a restart.
class RecordingTab : public BaseSettingsTab
{
public:
    // The log is kept by reference, so it must outlive the page: tests declare it before the
    // panel, which is then destroyed first.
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
        // The restart is asked for during the save, so the panel has to read that state after
        // saving the page, not before.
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
    // clear() removes the pages without deleting them, so the panel's own pointers to them stay
    // valid.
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
    void initTestCase() { TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder()); }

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
        // isHidden() is used because isVisible() is false anyway for a page in a closed dialog. It
        // turns true if the page itself was hidden, which is what Escape must not do.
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
        // The last page asks for the restart, so the flag must be gathered over the pages and not
        // taken from the first one.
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

    // Every page checks before any page saves: a refusal stores nothing.
    void aPageThatRefusesKeepsTheDialogOpenWithoutSaveOrReport()
    {
        QStringList log;
        SettingsPanel panel;
        removeBuiltPages(panel);
        panel.addTab(new RecordingTab(&panel, log, "General", false, false), "General");
        // The refusing page sits in the middle: checking and saving page by page would already
        // have logged "General save".
        panel.addTab(new RecordingTab(&panel, log, "Recording", true, false), "Recording");
        panel.addTab(new RecordingTab(&panel, log, "Sound", false, false), "Sound");
        QSignalSpy changed(&panel, &SettingsPanel::signal_settingsChanged);
        panel.show();
        pressOk(panel);
        QCOMPARE(log.filter("save"), QStringList());
        QCOMPARE(changed.size(), 0);
        // An open dialog has the same result value as a rejected one, 0, so visibility is checked
        // instead.
        QVERIFY(panel.isVisible());
    }

    // The real pages each save once on OK, and the store writes only what
    // changed: the file is not touched for an OK without a change, and
    // written once for one change.
    void okWritesTheSettingsFileOnlyForAChange_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("writes");
        QTest::newRow("nothing changed") << QString() << QString() << QString() << 0;
        QTest::newRow("a check box") << "chkMinimizeToSysTray" << "MinimizeToTray" << "true" << 1;
        QTest::newRow("the proxy") << "teProxy" << "Proxy" << "127.0.0.1:3128" << 1;
    }

    void okWritesTheSettingsFileOnlyForAChange()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QString, saved);
        QFETCH(int, writes);
        AppSettings& settings = StorageTest::settings();
        {
            // A first OK lets the pages write whatever they store into a fresh file. The flush
            // completes that, so the spy created afterwards counts the writes of the second panel
            // and no leftovers.
            SettingsPanel first;
            pressOk(first);
        }
        QVERIFY(settings.flush());
        QSignalSpy written(&settings.store(), &SettingsStore::signal_saved);
        SettingsPanel panel;
        panel.show();
        // The lookup goes by type as well as name: "teProxy" gives no check box, so just one of
        // the two branches acts on a row. The first row needs the guard, since findChild() treats
        // a null name as no filter and would return some unrelated child.
        if (auto* box = control.isEmpty() ? nullptr : panel.findChild<QCheckBox*>(control))
            box->click();
        if (auto* edit = control.isEmpty() ? nullptr : panel.findChild<QLineEdit*>(control))
            edit->setText(saved);
        pressOk(panel);
        // Flushing forces a pending write out before the count, so 0 means that nothing was due,
        // not that the write is still to come.
        QVERIFY(settings.flush());
        QCOMPARE(written.size(), writes);
        if (!key.isEmpty())
            QCOMPARE(StorageTest::iniValue(settings.settingsFilePath(), key).toString(), saved);
    }

    void cancelSavesNothingAndReportsNothing()
    {
        QStringList log;
        SettingsPanel panel;
        removeBuiltPages(panel);
        // This page would ask for a restart on saving; a log with nothing but its load shows that
        // Cancel does not get that far.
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
