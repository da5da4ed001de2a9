/*
 * Tests the equalizer from the main window's side: the menu, the status bar button and the modal
 * window, checked against the stored settings and against a stream that plays from a local test
 * radio. One PlayingWorld and one radio serve the whole run, while each test builds its own
 * Saffrel window. The settings are a single shared instance, so cleanup() puts the three equalizer
 * values back after each test. The tests of the modal window queue their work first and trigger
 * the menu entry afterwards, because the trigger returns only when the dialog has closed.
 */
#include "bassqt/equalizerdlg.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// Compares the whole text, so a mnemonic ampersand or a suffix in the action's text would count as
// a difference. Submenus are not searched.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Keeps the menu's order. Comparing the result with a list of one text proves both that this entry
// is checked and that no other one is.
QStringList checkedEntries(QMenu* menu)
{
    QStringList checked;
    for (const QAction* action : menu->actions()) {
        if (action->isChecked())
            checked << action->text();
    }
    return checked;
}

// QIcon has no comparison operator, so icons are compared as images. This helper and
// resourcePicture() must ask for the same size, or equal icons would give different images.
QImage buttonPicture(const QPushButton* button)
{
    return button->icon().pixmap(QSize(16, 16)).toImage();
}

QImage resourcePicture(const QString& name)
{
    return QIcon(QStringLiteral(":/Saffrel/Resources/") + name).pixmap(QSize(16, 16)).toImage();
}

// Works the equalizer window once it is shown modally.
void whenEqualizerWindowShows(const std::function<void(BASS::EqualizerDlg*)>& work)
{
    // The zero timer fires in the next event loop that runs, which is the dialog's own once the
    // menu entry has opened it. Until an EqualizerDlg is the active modal widget, the function
    // queues itself again. The work must close the dialog, or the trigger that opened it does not
    // return.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<BASS::EqualizerDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            whenEqualizerWindowShows(work);
            return;
        }
        work(dialog);
    });
}

} // namespace

// The equalizer menu, its button in the status bar and the equalizer window.
class TestSaffrelEqualizer : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the test functions, so they can rely on an open world and
    // a running radio.
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }
    // Runs after each data row too. theManualWindowGivesThePlayingStreamItsValues depends on it:
    // that test expects the equalizer off and the preset empty without setting either.
    void cleanup()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetEqualizerEnabled(false);
        settings.SetEQPreset(QString());
        settings.SetEQPreamp(QString());
    }

    void theMenuHangsInTheConfigureMenu()
    {
        Saffrel window;
        QVERIFY(window.equalizerMenu());
        QCOMPARE(window.equalizerMenu()->title(), QStringLiteral("Equalizer"));
        QVERIFY(window.menuConfigure->actions().contains(window.equalizerMenu()->menuAction()));
    }

    void aChosenEntrySwitchesTheEqualizer_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("presetAfter");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tip");
        // Off changes only the switch. The stored preset stays Pop, although Off is now the one
        // checked entry.
        QTest::newRow("Off while on") << true << "Pop" << "Off" << false << "Pop" << QStringList{"Off"}
                                      << "equalizer_off.png" << "Click here to set the equalizer";
        // The kept preset pays off here: Off chosen a second time goes back to Pop, so Pop is
        // checked and named in the tip.
        QTest::newRow("Off while off switches it on") << false << "Pop" << "Off" << true << "Pop" << QStringList{"Pop"}
                                                      << "Equalizer.ico" << "Equalizer - Pop";
        QTest::newRow("a preset while off") << false << "" << "Rock" << true << "Rock" << QStringList{"Rock"}
                                            << "Equalizer.ico" << "Equalizer - Rock";
        QTest::newRow("another preset") << true << "Pop" << "Techno" << true << "Techno" << QStringList{"Techno"}
                                        << "Equalizer.ico" << "Equalizer - Techno";
    }
    void aChosenEntrySwitchesTheEqualizer()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, preset);
        QFETCH(QString, chosen);
        QFETCH(bool, on);
        QFETCH(QString, presetAfter);
        QFETCH(QStringList, checked);
        QFETCH(QString, icon);
        QFETCH(QString, tip);
        AppSettings& settings = AppSettings::instance();
        settings.SetEqualizerEnabled(enabled);
        settings.SetEQPreset(preset);
        // Gives the stream a preamp to switch, since cleanup() leaves this setting empty.
        settings.SetEQPreamp(QStringLiteral("3"));
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(radioUrl(), nullptr);
        QVERIFY(stream && waitForPlaying(stream));

        QAction* action = entry(window.equalizerMenu(), chosen);
        QVERIFY(action);
        action->trigger();

        QCOMPARE(settings.GetEqualizerEnabled(), on);
        QCOMPARE(settings.GetEQPreset(), presetAfter);
        QCOMPARE(checkedEntries(window.equalizerMenu()), checked);
        QCOMPARE(buttonPicture(window.equalizerButton), resourcePicture(icon));
        QCOMPARE(window.equalizerButton->toolTip(), tip);
        // The playing stream takes the preamp with the equalizer.
        QCOMPARE(stream->IsPreampOn(), on);
    }

    // Guards the icon check of the test above. If the two names gave the same picture, or a
    // missing resource gave a null one, that check could pass with the wrong icon.
    void theOffPictureIsAPictureOfItsOwn()
    {
        QVERIFY(!resourcePicture(QStringLiteral("equalizer_off.png")).isNull());
        QVERIFY(resourcePicture(QStringLiteral("equalizer_off.png")) != resourcePicture(QStringLiteral("Equalizer.ico")));
    }

    void theButtonOpensTheMenu()
    {
        Saffrel window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.equalizerButton, Qt::LeftButton);
        // The menu may appear only after the click has been handled, hence the retry. It is hidden
        // again so that no open popup outlives the test.
        QTRY_VERIFY(window.equalizerMenu()->isVisible());
        window.equalizerMenu()->hide();
    }

    // With no stream to take the values, OK writes to the settings: the switch, the preset's name
    // and the preset's bands.
    void theManualWindowStoresItsPresetWithoutAStream()
    {
        Saffrel window;
        whenEqualizerWindowShows([](BASS::EqualizerDlg* dialog) {
            dialog->SetEqualizerEnabled(true);
            dialog->SelectPreset(QStringLiteral("Classical"));
            dialog->slot_OK();
        });
        entry(window.equalizerMenu(), QStringLiteral("Manual..."))->trigger();

        AppSettings& settings = AppSettings::instance();
        QVERIFY(settings.GetEqualizerEnabled());
        QCOMPARE(settings.GetEQPreset(), QStringLiteral("Classical"));
        QVERIFY(!settings.GetEQPresetBands(QStringLiteral("Classical")).isEmpty());
        QCOMPARE(checkedEntries(window.equalizerMenu()), QStringList{"Classical"});
    }

    void theManualWindowGivesThePlayingStreamItsValues()
    {
        Saffrel window;
        AppStream* stream = window.connectStreamUrl(radioUrl(), nullptr);
        QVERIFY(stream && waitForPlaying(stream));
        // The queued lambda runs inside trigger() below, so the reference to this local is still
        // valid when it is filled. The text is taken before slot_OK() closes the dialog.
        QString values;
        whenEqualizerWindowShows([&values](BASS::EqualizerDlg* dialog) {
            dialog->SetEqualizerEnabled(true);
            dialog->SelectPreset(QStringLiteral("Rock"));
            values = dialog->GetValuesText();
            dialog->slot_OK();
        });
        entry(window.equalizerMenu(), QStringLiteral("Manual..."))->trigger();

        // An empty text would also match a stream without an equalizer, and the comparison below
        // would prove nothing.
        QVERIFY(!values.isEmpty());
        QCOMPARE(stream->equalizer(), values);
        // The settings stay as they were: the values belong to the station.
        QVERIFY(!AppSettings::instance().GetEqualizerEnabled());
        QVERIFY(AppSettings::instance().GetEQPreset().isEmpty());
    }

private:
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelEqualizer)
#include "test_saffrel_equalizer.moc"
