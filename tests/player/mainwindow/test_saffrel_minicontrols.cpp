/*
 * Drives the mini player while stations from a test radio server play in the main window. One
 * world and one radio are set up for the whole class; each test then builds its own window, starts
 * the stations it needs and opens the mini player before acting on it. Input goes in as key,
 * mouse, wheel, menu and drop events, and the outcome is read from the window: its current stream,
 * active streams, bookmarks, menus and geometry. The tests also write to the shared application
 * settings, so a value set by one test stays in force for later ones until it is set again.
 */
#include "bassqt/trackinfo.h"
#include "player/dialogs/minipanel.h"
#include "player/dialogs/popupinfo.h"
#include "player/storage/appsettings.h"
#include "tests/player/dialogs/minipaneltesting.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <memory>

using namespace MiniPanelTesting;
using namespace PlayingTesting;
using TestSupport::DialogAnswers;
using TestSupport::IcyTestServer;
using TestSupport::PopupMenuHelper;

namespace {

// Turns a control's name from a data row into input. The wheel names are matched first; after them
// a name starting with F is a key, F6 for itself and F7 for anything else; whatever remains must
// be the exact object name of a button inside the mini player, because the result of the lookup is
// clicked without a check.
void act(MiniPanel* mini, const QString& control)
{
    if (control == QLatin1String("wheel up"))
        turnWheel(mini, barePoint(*mini), 120);
    else if (control == QLatin1String("wheel down"))
        turnWheel(mini, barePoint(*mini), -120);
    else if (control.startsWith(QLatin1Char('F')))
        QTest::keyClick(mini, control == QLatin1String("F6") ? Qt::Key_F6 : Qt::Key_F7);
    else
        QTest::mouseClick(mini->findChild<QPushButton*>(control), Qt::LeftButton);
}

// The mini player in place of the shown window, active, as a listener
// uses it: its keys reach it, not the window's shortcuts.
MiniPanel* showActiveMiniPlayer(Saffrel& window, int orientation)
{
    // Stored before the mini player is asked for, so that it already holds when the slot runs.
    AppSettings::instance().SetMiniPanelOrientation(orientation);
    // The slot swaps the two windows: a shown main window gets hidden, a hidden one gets shown.
    // Without this call the main window would come up beside the mini player.
    window.show();
    window.slot_miniPanel();
    MiniPanel* mini = window.miniPanel();
    mini->activateWindow();
    // Activation arrives later from the window system, so it is awaited for up to 5 seconds.
    // QVERIFY cannot be used in a function that returns a value, hence the null result, which
    // callers have to check.
    if (!TestSupport::waitFor([mini] { return QApplication::activeWindow() == mini; }, 5000))
        return nullptr;
    return mini;
}

// Text for failure messages: position, then size, so a rectangle at 100,50 that is 300 wide and 80
// high reads "100,50 300x80".
QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

// The mini player's controls acting on the main window with stations
// playing.
class TestSaffrelMiniControls : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. If the world or the radio fails to start, QVERIFY fails here and
    // Qt Test skips the tests of this class.
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // Several tests keep two or three stations playing at the same time, which depends on this
        // setting.
        AppSettings::instance().SetMultipleStreams(true);
        AppSettings::instance().SetDownloadCoverArt(false);
    }
    // Runs once after the last test, so the world is gone before the test object's other members,
    // the radio among them, are destroyed.
    void cleanupTestCase() { m_world.reset(); }

    // The step is the distance in the list of streams from the current station to the expected
    // one. Seven controls in two orientations give 14 rows.
    void theControlsChangeTheCurrentStation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("step");
        const QList<QPair<QString, int>> cases {{"btLyrics", -1}, {"F6", -1},      {"btArtistInfo", 1},
                                                {"F7", 1},        {"btExpand", 1}, {"wheel up", 1},
                                                {"wheel down", -1}};
        for (int orientation : {1, 2})
            for (const auto& item : cases)
                QTest::addRow("%s, form %d", qPrintable(item.first), orientation)
                    << orientation << item.first << item.second;
    }
    // Starts from the middle one of three stations, so a step either way stays inside the list:
    // index 1 leads to 0 or 2. What happens at the ends of the list is not covered here.
    void theControlsChangeTheCurrentStation()
    {
        QFETCH(int, orientation);
        QFETCH(QString, control);
        QFETCH(int, step);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 3);
        QCOMPARE(streams.size(), 3);
        MiniPanel* mini = showActiveMiniPlayer(window, orientation);
        QVERIFY(mini);
        window.setCurrentStream(streams.at(1), false);
        // The label counts from one: index 1 of three stations reads "2/3".
        QCOMPARE(mini->btAddFav->text(), QStringLiteral("2/3"));
        for (QPushButton* button : {mini->btLyrics, mini->btArtistInfo, mini->btAddFav})
            QVERIFY(!button->isHidden());

        act(mini, control);

        // Compared without waiting, so the change of station has to be complete when the input
        // event returns.
        QCOMPARE(window.currentStream(), streams.at(1 + step));
        // A failed check returns before this line; the window is then destroyed with its stations
        // still playing.
        window.stopStreams(false, false);
    }

    // Ctrl on Stop stops the stations behind the current one, which plays
    // on; a station alone is not stopped.
    void ctrlOnStopLeavesOnlyTheCurrentStation_data()
    {
        // The two rows share one expectation, a single active station at the end. With one station
        // that means Ctrl and Stop must do nothing; with three, that two of them stop.
        QTest::addColumn<int>("stations");
        QTest::newRow("one station") << 1;
        QTest::newRow("three stations") << 3;
    }
    void ctrlOnStopLeavesOnlyTheCurrentStation()
    {
        QFETCH(int, stations);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, stations);
        QCOMPARE(streams.size(), stations);
        MiniPanel* mini = showActiveMiniPlayer(window, 1);
        QVERIFY(mini);
        // Integer division picks index 0 of one station and index 1 of three, so in the larger
        // case there are stations on both sides of the current one.
        AppStream* current = streams.at(stations / 2);
        window.setCurrentStream(current, false);
        // Ctrl is held down as a key around the click and also passed as the click's modifier. The
        // release afterwards keeps it from staying down for whatever follows.
        QTest::keyPress(mini, Qt::Key_Control, Qt::ControlModifier);
        QTest::mouseClick(mini->btStop, Qt::LeftButton, Qt::ControlModifier);
        QTest::keyRelease(mini, Qt::Key_Control, Qt::NoModifier);
        // The count may take a while to fall, so it is polled. The channel is checked below as
        // well, since remaining the current stream does not by itself show that the station still
        // has one.
        QTRY_COMPARE(window.streamManager().activeCount(false), 1);
        QCOMPARE(window.currentStream(), current);
        QVERIFY(current->GetHChannel());
        window.stopStreams(false, false);
    }

    // The song shown is bookmarked, then the next station plays on; the
    // key goes on working while the button rests.
    void theNextStationBookmarksTheSongShownFirst_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("control");
        for (int orientation : {1, 2})
            for (const char* control : {"btArtistInfo", "F7"})
                QTest::addRow("%s, form %d", control, orientation) << orientation << QString(control);
    }
    // Begins at the first of three stations because two steps forward follow: the control under
    // test leads to index 1 and the later F7 to index 2.
    void theNextStationBookmarksTheSongShownFirst()
    {
        QFETCH(int, orientation);
        QFETCH(QString, control);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 3);
        QCOMPARE(streams.size(), 3);
        MiniPanel* mini = showActiveMiniPlayer(window, orientation);
        QVERIFY(mini);
        window.setCurrentStream(streams.at(0), false);
        BASS::TrackInfo song;
        // Artist and title are made from the row, for example "Mini Band 2" and "F7", so a
        // bookmark left by another row cannot satisfy the check.
        song.SetArtist(QStringLiteral("Mini Band %1").arg(orientation));
        song.SetTitle(control);
        // Put on the stream directly, so the test need not wait for the radio to announce a song.
        streams.at(0)->setTrackInfo(song);

        act(mini, control);

        // The bookmark, the disabled button and the new station are all checked at once, so they
        // must be in place when the input returns.
        QVERIFY(window.isSongBookmarked(song));
        QVERIFY(!mini->btArtistInfo->isEnabled());
        QCOMPARE(window.currentStream(), streams.at(1));
        // The key is used for the second step because a disabled button takes no clicks.
        QTest::keyClick(mini, Qt::Key_F7);
        QCOMPARE(window.currentStream(), streams.at(2));
        window.stopStreams(false, false);
    }

    // Fewer than two stations: no station buttons.
    void oneStationHidesTheStationButtons()
    {
        // Nothing here needs keyboard focus, so the mini player is opened without waiting for it
        // to become active.
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        // isHidden() reads the button's own state, whereas isVisible() would also be false when
        // just a parent is not shown.
        for (QPushButton* button : {mini->btLyrics, mini->btArtistInfo, mini->btAddFav})
            QVERIFY(button->isHidden());
        QVERIFY(mini->btAddFav->text().isEmpty());
        window.stopStreams(false, false);
    }

    // The window's own menus open from the mini player, where it points:
    // the now-playing menu at a click on the track lines, the station menu
    // below its button, the information panel's menu at a right click.
    void theMenusOfTheWindowOpenFromTheMiniPlayer_data()
    {
        // "where" is the object name of the widget to click, or "window" for a spot on the mini
        // player itself. "entry" is a text the menu must contain; when it is empty, only the
        // opening and the position are checked.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("entry");
        for (int orientation : {1, 2}) {
            QTest::addRow("info panel, form %d", orientation) << orientation << "frameInfo" << "Add to playlist";
            QTest::addRow("status line, form %d", orientation) << orientation << "lblStatus" << "Add to playlist";
            QTest::addRow("station button, form %d", orientation) << orientation << "btStayOnTop" << "";
            QTest::addRow("bare window, form %d", orientation) << orientation << "window" << "";
        }
    }
    // Each branch prepares the action that should open a menu and the global point where the menu
    // should appear; the checks after the branches are common to all.
    void theMenusOfTheWindowOpenFromTheMiniPlayer()
    {
        QFETCH(int, orientation);
        QFETCH(QString, where);
        QFETCH(QString, entry);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        MiniPanel* mini = showActiveMiniPlayer(window, orientation);
        QVERIFY(mini);
        // Away from the screen's edges, which would move the menu.
        mini->move(100, 100);
        // The move may take effect later, and the global points below are computed from the
        // position, so it has to settle first.
        QTRY_COMPARE(mini->pos(), QPoint(100, 100));
        PopupMenuHelper menu;
        QPoint expected;
        std::function<void()> open;
        // The right click on the bare window is sent as a context menu event, with the same spot
        // given in local and in global coordinates.
        if (where == QLatin1String("window")) {
            const QPoint point = barePoint(*mini);
            expected = mini->mapToGlobal(point);
            open = [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, point, expected);
                QApplication::sendEvent(mini, &event);
            };
        } else if (where == QLatin1String("btStayOnTop")) {
            // The expected point is the button's left edge on its last row of pixels: for a height
            // of 24 that is y 23.
            expected = mini->btStayOnTop->mapToGlobal(QPoint(0, mini->btStayOnTop->height() - 1));
            open = [&] { QTest::mouseClick(mini->btStayOnTop, Qt::LeftButton); };
        } else {
            // The information panel is clicked with the left button and the status line with the
            // right one, and both menus must open exactly at the clicked point.
            QWidget* target = mini->findChild<QWidget*>(where);
            const QPoint point(4, 4);
            expected = target->mapToGlobal(point);
            open = [&] {
                QTest::mouseClick(target, where == QLatin1String("frameInfo") ? Qt::LeftButton : Qt::RightButton,
                                  Qt::NoModifier, point);
            };
        }
        // run() performs the action and tells whether a menu came up; its position and texts are
        // read from the helper afterwards.
        QVERIFY(menu.run(open));
        QCOMPARE(menu.position(), expected);
        if (!entry.isEmpty())
            QVERIFY(menu.texts().contains(entry));
        window.stopStreams(false, false);
    }

    // Passes one piece of text, a station's address, through the two events of a drop, then waits
    // for the stream to appear and to play.
    void aStationAddressDroppedOnTheMiniPlayerPlays()
    {
        Saffrel window;
        DialogAnswers answers;
        // Registered before the drop, so the answer is ready for the dialog in which the URL
        // button has to be chosen.
        answers.acceptAfter([](QDialog* dialog) { dialog->findChild<QPushButton*>("btURL")->click(); });
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        QMimeData data;
        data.setText(m_radio.url(QStringLiteral("/dropped.mp3")).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mini, &enter);
        // In a real drag Qt sends no drop to a widget that has refused the drag on entry, so
        // acceptance is checked separately.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mini, &drop);
        // The stream need not exist when the drop returns, so the list is polled before its first
        // element is used.
        QTRY_COMPARE(window.streamManager().streams().size(), 1);
        QVERIFY(waitForPlaying(window.streamManager().streams().first().data()));
        window.stopStreams(false, false);
    }

    // The window's command flips the wish; the mini player stays where it is.
    void alwaysOnTopFlipsTheHintInPlace_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("wide") << 1;
        QTest::newRow("upright") << 2;
    }
    void alwaysOnTopFlipsTheHintInPlace()
    {
        QFETCH(int, orientation);
        // The setting starts as off, yet opening the mini player is expected to leave both the
        // hint and the setting on. The two flips below therefore go to off first and then back to
        // on.
        AppSettings::instance().SetMiniStayOnTop(false);
        Saffrel window;
        MiniPanel* mini = showActiveMiniPlayer(window, orientation);
        QVERIFY(mini);
        QVERIFY(mini->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(AppSettings::instance().GetMiniStayOnTop());
        const QRect place = mini->geometry();
        for (bool on : {false, true}) {
            window.slot_alwaysOnTop();
            QCOMPARE(mini->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
            QCOMPARE(AppSettings::instance().GetMiniStayOnTop(), on);
            // Changing the window flags of a Qt widget hides it, so the mini player has to be
            // shown again, and in its former place.
            QVERIFY(mini->isVisible());
            QCOMPARE(mini->geometry(), place);
        }
    }

    // The mini player goes before the streams stop, and their last reports
    // reach the window: they once met the mini player's remains.
    void theWindowGoesWithStationsPlayingAndTheMiniPlayerMade()
    {
        // A QPointer becomes null when its object is deleted, which shows after the inner block
        // that the mini player went with the window. The stations are deliberately left playing,
        // so the window's destructor has to deal with them.
        QPointer<MiniPanel> mini;
        {
            Saffrel window;
            QCOMPARE(playStations(window, m_radio, 2).size(), 2);
            window.slot_miniPanel();
            mini = window.miniPanel();
            QVERIFY(mini);
        }
        QVERIFY(!mini);
    }

    // While it stands in for the hidden window the mini player keeps the
    // program running: closing a box (a failed bookmark's) ended it.
    void theMiniPlayerKeepsTheProgramRunningWhateverItsFlags()
    {
        Saffrel window;
        window.show();
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        QVERIFY(!window.isVisible());
        // Qt quits when the last visible window with this attribute closes. With the main window
        // hidden, the mini player has to carry it.
        QVERIFY(mini->testAttribute(Qt::WA_QuitOnClose));
        // Two flips cover both states of the hint, since the attribute must survive each change of
        // the window flags.
        for (int i = 0; i < 2; ++i) {
            window.slot_alwaysOnTop();
            QVERIFY(mini->testAttribute(Qt::WA_QuitOnClose));
        }
    }

    // The new-track pop-up and the mini player share the corner: the
    // pop-up stands where the mini player is not, and a click meant for
    // the mini player's arrows reaches them.
    void theNewTrackPopupLeavesTheMiniPlayerClear_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("tall");
        QTest::newRow("wide player, wide pop-up") << 1 << false;
        QTest::newRow("upright player, tall pop-up") << 2 << true;
    }
    void theNewTrackPopupLeavesTheMiniPlayerClear()
    {
        QFETCH(int, orientation);
        QFETCH(bool, tall);
        AppSettings::instance().SetPopupInfoOrientation(tall ? 2 : 1);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 1);
        QCOMPARE(streams.size(), 1);
        MiniPanel* mini = showActiveMiniPlayer(window, orientation);
        QVERIFY(mini);
        // A null picture is enough, as the test looks at nothing but the place of the pop-up.
        const QPixmap logo;
        window.showNewTrackPopup(streams.first(), &logo, true);
        QWidget* popup = window.popupInfo();
        QVERIFY(popup->isVisible());
        // At the screen's right edge, above the mini player (the test's
        // screen gives every window a frame of 2 pixels).
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Frame geometry is compared because window frames must not overlap either.
        QVERIFY2(!popup->frameGeometry().intersects(mini->frameGeometry()),
                 qPrintable(rectText(popup->frameGeometry()) + " " + rectText(mini->frameGeometry())));
        // Three conditions: the pop-up ends above the mini player, it does not stick out at the
        // top, and its right edge is at most 3 pixels from that of the screen area, so with an
        // edge at 1023 anything from 1020 to 1026 passes.
        QVERIFY2(popup->frameGeometry().bottom() < mini->frameGeometry().top() && popup->geometry().top() >= area.top()
                     && qAbs(popup->geometry().right() - area.right()) <= 3,
                 qPrintable(rectText(popup->geometry()) + " " + rectText(area)));
        // With the mini player hidden, the same call must use the corner itself. In an 800 by 600
        // area at the origin the bottom right point is 799,599, so a pop-up of 300 by 100 belongs
        // at 499,499. The pointer taken earlier is used again, so the window must reuse its
        // pop-up.
        mini->hide();
        window.showNewTrackPopup(streams.first(), &logo, true);
        QCOMPARE(popup->pos(), area.bottomRight() - QPoint(popup->width(), popup->height()));
        window.stopStreams(false, false);
    }

private:
    // Shared by all tests: made in initTestCase and released in cleanupTestCase.
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
VELMORA_TEST_MAIN(TestSaffrelMiniControls)
#include "test_saffrel_minicontrols.moc"
