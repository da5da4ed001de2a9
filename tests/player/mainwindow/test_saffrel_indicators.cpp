/*
 * Drives the window's indicators directly and compares what they show with the settings, streams
 * and translations behind them. The helper types reach what a test could not reach otherwise: one
 * supplies texts in another language, one records and refuses the stop confirmation, and one reads
 * the gains from a stream's effects. Tests that need sound connect to a local radio server within
 * a shared audio world, wait until the stream plays and stop it at their end. The settings are
 * shared by the whole run, so cleanup() resets the equalizer choices.
 */
#include "player/dialogs/popupwidget.h"
#include "player/storage/colorinfo.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTranslator>

#include <initializer_list>
#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// The window's texts in another language; texts it does not know stay.
class WindowTranslator : public QTranslator
{
public:
    explicit WindowTranslator(const QHash<QString, QString>& texts)
        : m_texts(texts)
    {
    }
    // No translation file is loaded, so the base class would call this translator empty; the
    // override makes Qt accept it as one with texts.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string tells Qt that this translator has no answer, and the source text is used
        // in the end. The lookup below gives the same null string for a text missing from the
        // table.
        if (qstrcmp(context, "Saffrel") != 0)
            return QString();
        return m_texts.value(QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> m_texts;
};

// A window whose stop confirmation refuses and remembers how it was asked.
class RefusingWindow : public Saffrel
{
public:
    // Returning false stops the restart at this point, so the test process is not ended.
    bool confirmStop(bool ask, const QString& text, int seconds) override
    {
        asks.append(ask);
        Q_UNUSED(text)
        Q_UNUSED(seconds)
        return false;
    }
    QList<bool> asks;
};

// The band gains of a stream's equalizer; 0 for a band without its effect.
struct EqualizerPeek : AppStream
{
    static QList<float> gains(AppStream* stream)
    {
        // The derived struct may name the inherited member, and the resulting member pointer can
        // be applied to any AppStream. That reads the effects without casting the stream to a type
        // it does not have.
        const auto bands = &EqualizerPeek::m_eqFx;
        QList<float> gains;
        for (int band = 0; band < EQ_MAX_BANDS; ++band) {
            // Starts at zero, so a band without an effect is reported as 0 and not as a leftover
            // value.
            BASS_DX8_PARAMEQ parameters {0, 0, 0};
            if ((stream->*bands)[band])
                BASS_FXGetParameters((stream->*bands)[band], &parameters);
            gains << parameters.fGain;
        }
        return gains;
    }
};

// Fills the list with zeros up to the number of bands, as gains() reports each band: {1, 2}
// becomes 1, 2, 0, 0 and so on.
QList<float> gainsOf(const QList<int>& values)
{
    QList<float> gains;
    for (int value : values)
        gains << float(value);
    while (gains.size() < BASS::Stream::EQ_MAX_BANDS)
        gains << 0.0f;
    return gains;
}

// Hangs the test's own menu on the toolbar button, where the window then fills it. The button does
// not take ownership, so the menu stays with the caller. The result is null if the action has no
// tool button.
QMenu* stopAllMenu(Saffrel& window, QMenu& menu)
{
    auto* button = qobject_cast<QToolButton*>(window.mainToolBar->widgetForAction(window.actionStop_All));
    if (button)
        button->setMenu(&menu);
    return button ? &menu : nullptr;
}

} // namespace

// The window's indicators: the share text and the menu of playing stations,
// the equalizer of the playing streams, the restart texts and the sleep
// timer's button.
class TestSaffrelIndicators : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        // The announced name differs from the names the tests give their stations, so a test can
        // tell which of the two is shown.
        QVERIFY(startRadio(m_radio, "Announced Name"));
    }
    void cleanupTestCase() { m_world.reset(); }
    void cleanup()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetEQPreset(QString());
        settings.SetEQPreamp(QString());
    }

    void restartTextsFollowTheTranslation_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << QString() << QString()
                                 << "A restart is required for this option. The application will now try to restart.";
        QTest::newRow("first with a full stop") << "Neustart nötig." << "Velmora startet neu"
                                                << "Neustart nötig.Velmora startet neu.";
        // A full stop is added only where a text lacks one: the first text gets one here, and the
        // second keeps its own without a double.
        QTest::newRow("second with a full stop") << "Neustart nötig" << "Velmora startet neu."
                                                 << "Neustart nötig. Velmora startet neu.";
        QTest::newRow("both without") << "Neustart nötig" << "Velmora startet neu"
                                      << "Neustart nötig. Velmora startet neu.";
    }

    void restartTextsFollowTheTranslation()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QHash<QString, QString> texts;
        // A text left out of the table stays English, which is how the first row gets the
        // untranslated sentences.
        if (!first.isEmpty())
            texts.insert(QStringLiteral("A restart is required for this option"), first);
        if (!second.isEmpty())
            texts.insert(QStringLiteral("The application will now try to restart"), second);
        WindowTranslator translator(texts);
        QCoreApplication::installTranslator(&translator);
        // The text is fetched while the translator is installed but compared after its removal,
        // because a failing QTEST returns at once and would skip the removal.
        const QString text = Saffrel::restartText();
        QCoreApplication::removeTranslator(&translator);
        QTEST(text, "text");
    }

    void aRefusedStopKeepsTheProgram_data()
    {
        QTest::addColumn<bool>("noQuestion");
        QTest::addColumn<bool>("asked");
        QTest::newRow("after the question") << false << true;
        QTest::newRow("without a question") << true << false;
    }

    // The stop confirmation asks only when the user was asked first.
    void aRefusedStopKeepsTheProgram()
    {
        QFETCH(bool, noQuestion);
        TestSupport::ModalBoxHelper boxes;
        // The question is answered with Yes, so the refusal can come only from confirmStop().
        boxes.answer(QMessageBox::Yes);
        RefusingWindow window;
        window.askRestart(noQuestion, false);
        // confirmStop() is called once in both rows; only its ask argument differs.
        QCOMPARE(window.asks.size(), 1);
        QTEST(window.asks.first(), "asked");
        QCOMPARE(boxes.boxes().size(), noQuestion ? 0 : 1);
    }

    void theSleepTimerButtonShowsTheDelayAndChecksItsMinutes()
    {
        Saffrel window;
        QMenu minutes;
        for (int value : {15, 30, 60}) {
            QAction* entry = minutes.addAction(QString::number(value));
            entry->setCheckable(true);
            entry->setData(value);
        }
        // The mark starts on 60. The delay of 30 * 60 = 1800 seconds matches the entry holding 30,
        // so the update has to clear the third entry and check the second.
        minutes.actions().at(2)->setChecked(true);
        window.sleepTimerMenu = &minutes;
        window.systemShutdown().setAction(SystemShutdown::ShutdownComputer);
        window.systemShutdown().setDelay(30 * 60);
        window.updateSleepTimerButton();

        QList<bool> checks;
        for (QAction* entry : minutes.actions())
            checks << entry->isChecked();
        QCOMPARE(checks, (QList<bool>{false, true, false}));
        QCOMPARE(minutes.title(), QStringLiteral("Shutdown Computer in"));
        QPushButton* button = window.sleepTimerButton();
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), static_cast<QWidget*>(window.statusBar));
        QVERIFY(button->isFlat());
        QCOMPARE(button->text(), window.systemShutdown().statusText());
        QVERIFY(button->text().startsWith(QStringLiteral("Shutdown Computer in ")));

        // A second update must keep the button it finds and not add another to the status bar.
        window.updateSleepTimerButton();
        QCOMPARE(window.sleepTimerButton(), button);

        window.systemShutdown().setDelay(0);
        window.updateSleepTimerButton();
        QVERIFY(!window.sleepTimerButton());
        // The window outlives the local menu, which is declared after it and destroyed first, so
        // the pointer is cleared here.
        window.sleepTimerMenu = nullptr;
    }

    void theSleepTimerIsCancelledFromItsButton()
    {
        Saffrel window;
        window.systemShutdown().setDelay(60);
        window.updateSleepTimerButton();
        TestSupport::PopupMenuHelper menu;
        // The click is passed as a function, so the helper is ready before the menu opens and can
        // choose the entry in it.
        QVERIFY(menu.run([&window] { window.sleepTimerButton()->click(); }, QStringLiteral("Cancel")));
        QCOMPARE(menu.texts(), QStringList{"Cancel"});
        QCOMPARE(window.systemShutdown().delay(), 0);
        QVERIFY(!window.sleepTimerButton());
    }

    void withNothingPlayingTheStationsMenuSaysSo()
    {
        Saffrel window;
        QMenu menu;
        QVERIFY(stopAllMenu(window, menu));
        // An entry from before must disappear: the menu is rebuilt, not added to.
        menu.addAction(QStringLiteral("Old"));
        window.updateActiveStationsMenu();
        QCOMPARE(WindowTesting::menuEntries(&menu), QStringList{"Nothing playing"});
    }

    void aPlayingStationIsSharedAndListedByItsAnnouncedName()
    {
        Saffrel window;
        m_radio.setTitle("Artist A - Title B");
        AppStream* stream =
            window.connectStation(station(QStringLiteral("Radio X"), {radioUrl()}), asGiven());
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        // A playing stream need not have its title yet, as that arrives with the stream's data, so
        // the test waits for it separately.
        QTRY_VERIFY_WITH_TIMEOUT(!stream->GetSong().GetArtistTitle().isEmpty(), 15000);
        // The share text uses the station's own name, "Radio X", while the menu below shows the
        // name the server announces.
        QCOMPARE(window.messengerNowPlayingText(),
                 QStringLiteral("I'm listening to Artist A - Title B on Radio X using Velmora 1.80"));

        QMenu menu;
        QVERIFY(stopAllMenu(window, menu));
        window.updateActiveStationsMenu();
        const QList<QAction*> entries = menu.actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->text(), QStringLiteral("Announced Name"));
        // The entry carries the stream's address as a number, which ties it to this stream and not
        // just to a name.
        QCOMPARE(entries.first()->data().toULongLong(), qulonglong(quintptr(stream)));
        QVERIFY(entries.first()->font().bold());
        window.stopStreams(false, false);
    }

    void equalizerFollowsTheSettings_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("ownBands");
        QTest::addColumn<QString>("preamp");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<float>>("gains");
        QTest::addColumn<float>("preampGain");
        QTest::newRow("only the preamp") << "" << "" << "" << "3" << true << gainsOf({}) << 0.2f;
        // The bands stored for the chosen preset win over the station's own: "7" is ignored and
        // the gains are 1 and 2.
        QTest::newRow("stored bands") << "Mine" << "1,2" << "7" << "" << true << gainsOf({1, 2}) << 0.0f;
        // Nothing is stored for this preset, so the gains follow from its name alone.
        QTest::newRow("named preset") << "Classical" << "" << "" << "" << true
                                      << gainsOf({0, 6, 6, 3, 0, 0, 0, 0, 2, 2}) << 0.0f;
        // With no preset chosen the station's own bands count.
        QTest::newRow("the station's bands") << "" << "" << "4,5" << "" << true << gainsOf({4, 5}) << 0.0f;
        // Switching off wins over both settings: the bands go flat and the preamp is off, though a
        // preset and a preamp value are set.
        QTest::newRow("disabled") << "Classical" << "" << "" << "3" << false << gainsOf({}) << 0.0f;
    }

    void equalizerFollowsTheSettings()
    {
        QFETCH(QString, preset);
        QFETCH(QString, bands);
        QFETCH(QString, ownBands);
        QFETCH(QString, preamp);
        QFETCH(bool, enabled);
        QFETCH(float, preampGain);
        AppSettings& settings = AppSettings::instance();
        settings.SetEQPreset(preset);
        settings.SetEQPresetBands(preset, bands);
        settings.SetEQPreamp(preamp);
        Saffrel window;
        AppStream* stream =
            window.connectStation(station(QStringLiteral("Radio EQ"), {radioUrl()}), asGiven());
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        stream->setEqualizer(ownBands);
        // The equalizer is first switched on for this stream, so the disabled row has something to
        // undo. The second call names no stream and must still reach the playing one, or that row
        // would keep its gains.
        window.applyEqualizer(stream, true);
        window.applyEqualizer(nullptr, enabled);
        QTEST(EqualizerPeek::gains(stream), "gains");
        QCOMPARE(stream->IsPreampOn(), preampGain != 0.0f);
        if (preampGain != 0.0f)
            QCOMPARE(stream->GetPreampGain(), preampGain);
        window.stopStreams(false, false);
        // The bands are stored under the preset's name, which cleanup() does not touch, so they
        // are cleared here.
        settings.SetEQPresetBands(preset, QString());
    }

    void theNoticeIsMadeOnceAndKept()
    {
        Saffrel window;
        QVERIFY(!window.popupWidget());
        window.showPopupMessage(QStringLiteral("one"), QStringLiteral("First"), 60000, 2);
        PopupWidget* popup = window.popupWidget();
        QVERIFY(popup);
        QCOMPARE(popup->parent(), &window);
        // The second message goes into the existing notice: the pointer stays the same while the
        // text and the identifier change.
        window.showPopupMessage(QStringLiteral("two"), QStringLiteral("Second"), 60000, 3);
        QCOMPARE(window.popupWidget(), popup);
        QCOMPARE(popup->text(), QStringLiteral("two"));
        QCOMPARE(popup->identifier(), 3);
    }

    void infoPanelTakesTheColoursWithItsCorners()
    {
        Saffrel window;
        ColorInfo colors;
        colors.background = QColor(QStringLiteral("#123456"));
        colors.foreground = QColor(Qt::white);
        window.applyInfoPanelStyles(colors);
        QVERIFY(window.frameInfo->styleSheet().contains(QStringLiteral("border-radius: 4px")));
        // All four widgets take the background, but the rounded corners belong to the frame alone,
        // so no label may have a radius.
        for (QWidget* widget : std::initializer_list<QWidget*>{window.frameInfo, window.lblInfo, window.lblStreamType,
                                                                window.lblTrack}) {
            QVERIFY2(widget->styleSheet().contains(QStringLiteral("background-color: #123456")),
                     qPrintable(widget->objectName()));
            if (widget != window.frameInfo)
                QVERIFY(!widget->styleSheet().contains(QStringLiteral("border-radius")));
        }
    }

private:
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelIndicators)
#include "test_saffrel_indicators.moc"
