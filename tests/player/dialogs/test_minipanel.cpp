/*
 * Builds the compact player window in its two forms and checks what it shows, where it stands and
 * which signals it sends. A test makes its own panel on the stack, brings it to a state through
 * the panel's setters, then reads the child widgets or counts signals with a spy. Tests that
 * click, press keys or turn the wheel go through showStationButtons first, because a disabled or
 * hidden button would not answer. Tables carry the form as a number, 1 for wide and 2 for upright,
 * and most of them get both rows from addOrientationRows.
 */
#include "player/dialogs/infopanel.h"
#include "player/dialogs/labelclick.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/storage/appsettings.h"
#include "tests/player/dialogs/minipaneltesting.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

// Both forms, for every table.
void addOrientationRows(const char* name, const std::function<void(QTestData&)>& fill)
{
    // The orientation goes into the row first, so the table's first column has to be the int
    // "orientation", and fill has to append the rest in the order their columns were added. The
    // name "loading" gives the rows "loading, wide" with 1 and "loading, upright" with 2.
    for (int orientation : {1, 2}) {
        // The name is passed through %s, so a percent sign in it is not taken for a format.
        QTestData& row = QTest::addRow("%s, %s", name, orientation == 1 ? "wide" : "upright") << orientation;
        fill(row);
    }
}

// A mini player with its station buttons shown and enabled, as while
// several stations play.
void showStationButtons(MiniPanel& panel)
{
    // Both calls are needed: playing enables the station buttons, and the tips make them visible.
    panel.setPlaying(true);
    panel.setStationButtonTips(QStringLiteral("Next FM"), QStringLiteral("Previous FM"), QStringLiteral("All"));
    // A failure here leaves only this helper. The calling test runs on, already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
}

// Draws the icon at a fixed 16 by 16 so that two icons can be compared by their pixels. Their
// cache keys would not do, as two icons built from the same file still have different keys.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

using namespace MiniPanelTesting;

// The compact player window and what the main window sets on it.
class TestMiniPanel : public QObject
{
    Q_OBJECT
private slots:
    // The sizes belong to the forms, so a changed layout needs its new size here as well.
    void eachOrientationBuildsItsFixedSizeForm_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("size");
        QTest::newRow("horizontal") << 1 << "frmMiniPanel" << QSize(374, 84);
        QTest::newRow("vertical") << 2 << "frmMiniPanelVertical" << QSize(140, 275);
        // 7 is neither form's number and pins the fallback: such a value gives the upright form.
        QTest::newRow("unknown value") << 7 << "frmMiniPanelVertical" << QSize(140, 275);
    }
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    void eachOrientationBuildsItsFixedSizeForm()
    {
        QFETCH(int, orientation);
        QFETCH(QString, form);
        QFETCH(QSize, size);
        MiniPanel panel(orientation);
        QCOMPARE(panel.objectName(), form);
        QCOMPARE(panel.minimumSize(), size);
        QCOMPARE(panel.maximumSize(), size);
        QVERIFY(panel.windowFlags().testFlag(Qt::Tool));
        QVERIFY(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt keeps the opacity as one byte: 0.75 becomes 191 of 255, which reads back as about
        // 0.749. An exact comparison would fail.
        QVERIFY(qAbs(panel.windowOpacity() - 0.75) < 0.01);
        // The list needs one element type, hence the casts of these different widget classes to
        // QObject.
        for (QObject* widget : {static_cast<QObject*>(panel.frameInfo), static_cast<QObject*>(panel.lblCoverArt),
                                static_cast<QObject*>(panel.lblStatus), static_cast<QObject*>(panel.btAddFav),
                                static_cast<QObject*>(panel.sldVolume)})
            QVERIFY(widget);
    }

    // Without a saved geometry the window stands where the user looks last.
    void aFreshMiniPlayerStandsAtTheBottomRightCorner()
    {
        MiniPanel panel(1);
        // The available geometry leaves out task bars and docks, so the corner meant is that of
        // the usable area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame, not only the inside, stays on the screen.
        QTRY_VERIFY(area.contains(panel.frameGeometry()));
        // The distance is the sum of the horizontal and the vertical gap, so the corner may be off
        // by one pixel in both directions or by two in one.
        QVERIFY((area.bottomRight() - panel.frameGeometry().bottomRight()).manhattanLength() <= 2);
        QVERIFY(AppSettings::instance().GetMiniStayOnTop());
    }

    // A saved place that no longer fits (another screen, a larger panel).
    void aMiniPlayerThatWouldReachOverTheScreensEdgeOpensInsideIt_data()
    {
        // The shift is counted from the place where the upright panel just fits into the bottom
        // right corner. With (0, 120) about 120 of its 275 pixels hang below the edge; with (0,
        // -2000) on a screen 1080 high the top lands near -1196.
        QTest::addColumn<QPoint>("shift");
        QTest::newRow("below the bottom") << QPoint(0, 120);
        QTest::newRow("beyond the right") << QPoint(90, 0);
        QTest::newRow("above the top") << QPoint(0, -2000);
    }

    // The first panel stores a bad place and the second one, built afterwards in the same form,
    // has to correct it while opening.
    void aMiniPlayerThatWouldReachOverTheScreensEdgeOpensInsideIt()
    {
        QFETCH(QPoint, shift);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        {
            // This panel ends with the block, so only the stored place reaches the next one.
            MiniPanel saved(2);
            saved.move(area.bottomRight() - QPoint(saved.width(), saved.height()) + shift);
            // Saving has to follow the move, since it is the moved position that should be stored.
            saved.SaveWindowSize();
        }
        MiniPanel panel(2);
        // No show() call comes before this: the panel is expected to be visible once it is
        // constructed.
        QVERIFY(panel.isVisible());
        // The frame around the window is known only after the window system has handled it, so the
        // check is repeated for a while. On failure the message gives the last position.
        QTRY_VERIFY2(area.contains(panel.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2").arg(panel.frameGeometry().x()).arg(panel.frameGeometry().y())));
    }

    // Here the second argument of setVolume is the mute state, 2 standing for muted. Cache keys
    // tell whether the button got another icon.
    void theVolumeShowsItsPercentAndTheMuteIconFollowsTheState()
    {
        MiniPanel panel(2);
        // This is the icon the constructor left, taken before setVolume runs for the first time.
        const qint64 unmutedIcon = panel.btMuteVolume->icon().cacheKey();
        panel.setVolume(40, 1);
        QCOMPARE(panel.sldVolume->toolTip(), QStringLiteral("Volume: 40%"));
        QCOMPARE(panel.sldVolume->value(), 40);
        QVERIFY(panel.btMuteVolume->icon().cacheKey() != unmutedIcon);
        const qint64 volumeIcon = panel.btMuteVolume->icon().cacheKey();
        panel.setVolume(40, 2);
        const qint64 mutedIcon = panel.btMuteVolume->icon().cacheKey();
        QVERIFY(mutedIcon != volumeIcon);
        // Only the volume changes, from 40 to 55, while the state stays 2. An equal key shows that
        // the button still holds the very same icon.
        panel.setVolume(55, 2);
        QCOMPARE(panel.btMuteVolume->icon().cacheKey(), mutedIcon);
    }

    void playingEnablesTheStreamButtons_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("stopTip");
        QTest::newRow("playing") << true << "Stop playing";
        QTest::newRow("stopped") << false << "Start playing";
    }
    // A new panel is already stopped, so the "stopped" row also shows that setPlaying(false) sets
    // the tip when the state does not change.
    void playingEnablesTheStreamButtons()
    {
        QFETCH(bool, playing);
        QFETCH(QString, stopTip);
        MiniPanel panel(1);
        QVERIFY(!panel.isPlaying());
        panel.setPlaying(playing);
        QCOMPARE(panel.isPlaying(), playing);
        QCOMPARE(panel.btStop->toolTip(), stopTip);
        // These four depend on a running stream. The stop button is left out, as it is checked by
        // its tip alone.
        for (QPushButton* button : {panel.btRecord, panel.btLyrics, panel.btArtistInfo, panel.btAddFav})
            QCOMPARE(button->isEnabled(), playing);
    }

    // Both changes are made on one panel, so the second one also proves that the first tip does
    // not stick.
    void recordingChangesTheRecordButtonTip()
    {
        MiniPanel panel(1);
        panel.setRecording(true);
        QCOMPARE(panel.btRecord->toolTip(), QStringLiteral("Stop recording"));
        panel.setRecording(false);
        QCOMPARE(panel.btRecord->toolTip(), QStringLiteral("Start recording"));
    }

    // Fewer than two playing streams: no station buttons and no "n/m".
    void theStationButtonsShowExactlyWhileTheyHaveATip()
    {
        // The panel is not set to playing here: whether the station buttons show depends on their
        // tips alone.
        MiniPanel panel(2);
        panel.setActiveStationsText(QStringLiteral("2/3"));
        panel.setStationButtonTips(QStringLiteral("Next FM"), QStringLiteral("Previous FM"), QStringLiteral("All"));
        QCOMPARE(panel.btAddFav->text(), QStringLiteral("2/3"));
        // In this test btArtistInfo is the button for the next station and btLyrics the one for
        // the previous station, whatever their names say.
        QCOMPARE(panel.btArtistInfo->toolTip(), QStringLiteral("Next FM"));
        QCOMPARE(panel.btLyrics->toolTip(), QStringLiteral("Previous FM"));
        QCOMPARE(panel.btAddFav->toolTip(), QStringLiteral("All"));
        // isHidden tells whether the button itself was hidden. isVisible would also depend on
        // whether the window is on the screen yet.
        for (QPushButton* button : {panel.btArtistInfo, panel.btLyrics, panel.btAddFav})
            QVERIFY(!button->isHidden());

        // The same panel goes back to no tips, so buttons that were shown before have to disappear
        // again.
        panel.setActiveStationsText(QString());
        panel.setStationButtonTips(QString(), QString(), QString());
        QVERIFY(panel.btAddFav->text().isEmpty());
        for (QPushButton* button : {panel.btArtistInfo, panel.btLyrics, panel.btAddFav})
            QVERIFY(button->isHidden());
    }

    // Centred, a text wider than its label would lose both ends; aligned left, it keeps its
    // beginning readable. Eighty times W is far wider than the 374 pixels of the whole window. The
    // alignment travels as an int so that the table and QCOMPARE need no special type.
    void aWideInfoTextIsLeftAlignedAndKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::newRow("short") << "Jazz FM" << int(Qt::AlignCenter);
        QTest::newRow("wide") << QString(80, QLatin1Char('W')) << int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void aWideInfoTextIsLeftAlignedAndKeptWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        MiniPanel panel(1);
        panel.setInfoText(text, QStringLiteral("tip"));
        // The label holds the full text even if it does not fit; nothing is shortened or replaced
        // by dots.
        QCOMPARE(panel.lblInfo->text(), text);
        QCOMPARE(int(panel.lblInfo->alignment()), alignment);
        QCOMPARE(panel.lblInfo->toolTip(), QStringLiteral("tip"));
    }

    // A station's texts are never read as markup.
    void stationTextsShowAsPlainText()
    {
        MiniPanel panel(1);
        // lblStatus is of a class derived from QLabel, and the list needs one pointer type, hence
        // the cast.
        for (QLabel* label : {panel.lblInfo, panel.lblStreamType, panel.lblBitrate,
                              static_cast<QLabel*>(panel.lblStatus)})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // Read as markup, the part in angle brackets would be taken for a tag and vanish from the
        // line.
        panel.setStatusText(QStringLiteral("Band <Live>"));
        QCOMPARE(panel.lblStatus->text(), QStringLiteral("Band <Live>"));
        QCOMPARE(panel.lblStatus->toolTip(), QStringLiteral("Band <Live>"));
    }

    void theStoppedLookClearsTheFormatAndStatusTexts()
    {
        MiniPanel panel(1);
        // All the texts are filled first, since on a new panel empty labels would prove nothing.
        panel.setTrackTexts(QStringLiteral("Jazz FM"), QStringLiteral("MP3 Stereo"), QStringLiteral("128 kbps"),
                            QStringLiteral("tip"));
        panel.setStatusText(QStringLiteral("A - B"));
        // The panel has to be playing here, or isPlaying() would be false below without
        // updateStopButton having done anything.
        panel.setPlaying(true);
        panel.updateStopButton();
        QVERIFY(panel.lblStreamType->text().isEmpty());
        QVERIFY(panel.lblBitrate->text().isEmpty());
        QVERIFY(panel.lblStatus->text().isEmpty());
        QVERIFY(!panel.isPlaying());
        QCOMPARE(panel.btStop->toolTip(),
                 QStringLiteral("Stop playing - Hold control key and click to stop all stations"));
    }

    // What a control asks of the window.
    void eachControlAsksTheWindow_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("signal");
        // Ten cases in two forms make 20 rows. One click on btArtistInfo, or one press of F7,
        // sends two signals, the bookmark and the next station; each has a row of its own because
        // a row watches a single signal.
        const QList<QPair<QString, QByteArray>> cases {
            {"btExpand", "signal_Forward()"},
            {"btLyrics", "signal_prevStream()"},
            {"F6", "signal_prevStream()"},
            {"btArtistInfo", "signal_nextStream()"},
            {"F7", "signal_nextStream()"},
            {"btArtistInfo", "signal_bookmarkTrack()"},
            {"F7", "signal_bookmarkTrack()"},
            {"btOrientation", "signal_Orientation()"},
            {"btStop", "signal_Stop()"},
            {"btRecord", "signal_Record()"},
        };
        for (const auto& item : cases)
            addOrientationRows(qPrintable(item.first + " " + item.second),
                               [&](QTestData& row) { row << item.first << item.second; });
    }
    // The control is either a key, pressed on the window itself, or the object name of a button to
    // click.
    void eachControlAsksTheWindow()
    {
        QFETCH(int, orientation);
        QFETCH(QString, control);
        QFETCH(QByteArray, signal);
        MiniPanel panel(orientation);
        showStationButtons(panel);
        // The leading 2 is what Qt's SIGNAL() macro puts before a signature, as in
        // "2signal_Stop()". It lets the signal come from the table as text.
        QSignalSpy spy(&panel, QByteArray("2" + signal).constData());
        // A signature that does not exist gives an invalid spy, so a misspelt row fails here and
        // not with a puzzling count of 0.
        QVERIFY(spy.isValid());
        // The button names in the table begin with "bt", so a capital F is enough to tell the keys
        // apart.
        if (control.startsWith(QLatin1Char('F')))
            QTest::keyClick(&panel, control == QLatin1String("F6") ? Qt::Key_F6 : Qt::Key_F7);
        else
            QTest::mouseClick(panel.findChild<QPushButton*>(control), Qt::LeftButton);
        // Exactly one: a control connected twice would count 2.
        QCOMPARE(spy.count(), 1);
    }

    // The song shown is bookmarked before the station changes.
    void theNextStationIsAskedForAfterTheBookmark()
    {
        MiniPanel panel(2);
        showStationButtons(panel);
        QStringList order;
        // The lambdas run directly while the signal is being sent, so the list holds the order of
        // sending.
        connect(&panel, &MiniPanel::signal_bookmarkTrack, &panel, [&] { order << "bookmark"; });
        connect(&panel, &MiniPanel::signal_nextStream, &panel, [&] { order << "next"; });
        // The slot is called directly, so this order holds whether a click or a key leads to it.
        panel.slot_ArtistInfo();
        QCOMPARE(order, QStringList({"bookmark", "next"}));
    }

    // The menus open where the user looks: below the button, at the click.
    void theMenusOpenAtTheirPoint_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("signal");
        for (const char* where : {"btStayOnTop", "btAddFav"})
            addOrientationRows(where, [&](QTestData& row) {
                // qstrcmp gives 0 for equal texts, so the second signal is the one for btAddFav
                // and the first is for btStayOnTop.
                row << where
                    << QByteArray(qstrcmp(where, "btAddFav") ? "signal_stationMenu(QPoint)"
                                                             : "signal_activeStationsMenu(QPoint)");
            });
        addOrientationRows("right click on the window",
                           [](QTestData& row) { row << "window" << QByteArray("signal_infoPanelMenu(QPoint)"); });
        addOrientationRows("left click on the info panel",
                           [](QTestData& row) { row << "frameInfo" << QByteArray("signal_nowPlayingMenu(QPoint)"); });
        addOrientationRows("right click on the status line",
                           [](QTestData& row) { row << "lblStatus" << QByteArray("signal_nowPlayingMenu(QPoint)"); });
    }
    // Each branch works out the global point on its own and then causes the menu. The signal has
    // to carry that same point, as the receiver opens the menu there.
    void theMenusOpenAtTheirPoint()
    {
        QFETCH(int, orientation);
        QFETCH(QString, where);
        QFETCH(QByteArray, signal);
        MiniPanel panel(orientation);
        showStationButtons(panel);
        QSignalSpy spy(&panel, QByteArray("2" + signal).constData());
        QVERIFY(spy.isValid());
        QPoint expected;
        if (where == QLatin1String("window")) {
            const QPoint point = barePoint(panel);
            // A negative x means there is no point to use, and the event below would make no
            // sense.
            QVERIFY(point.x() >= 0);
            expected = panel.mapToGlobal(point);
            // QTest's mouse click on a widget sends only a press and a release. The menu event the
            // system would add has to be sent by hand.
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, expected);
            QApplication::sendEvent(&panel, &event);
        } else if (where == QLatin1String("frameInfo") || where == QLatin1String("lblStatus")) {
            QWidget* target = panel.findChild<QWidget*>(where);
            // Counted from the target's own corner, not the window's, which is why the target does
            // the mapping.
            const QPoint point(4, 4);
            expected = target->mapToGlobal(point);
            QTest::mouseClick(target, where == QLatin1String("frameInfo") ? Qt::LeftButton : Qt::RightButton,
                              Qt::NoModifier, point);
            if (where == QLatin1String("lblStatus")) {
                // The system follows a right press with a menu event: the
                // window's own menu opened after the status line's.
                QSignalSpy windowMenu(&panel, &MiniPanel::signal_infoPanelMenu);
                // The spy is made after the click, so it counts this event alone. A menu event
                // that a widget ignores travels on to its parent, which would ask for the window's
                // menu too.
                QContextMenuEvent menu(QContextMenuEvent::Mouse, point, expected);
                QApplication::sendEvent(target, &menu);
                QCOMPARE(windowMenu.count(), 0);
            }
        } else {
            auto* button = panel.findChild<QPushButton*>(where);
            // The left end of the button's last pixel row: for a button 20 high that is (0, 19).
            expected = button->mapToGlobal(QPoint(0, button->height() - 1));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(spy.count(), 1);
        // The first argument of the first signal is the point.
        QCOMPARE(spy.first().first().toPoint(), expected);
    }

    // Over the slider the wheel moves the volume; elsewhere it changes the
    // station, upwards the next one.
    void theWheelChangesTheStationWhereNoChildTakesIt_data()
    {
        // 120 is one notch of a common wheel, and its sign gives the direction. "next" and
        // "previous" are how many signals one notch should send. The button row shows that a child
        // without a use for the wheel passes it on to the window, while the slider keeps it: both
        // counts stay 0.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("over");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::addColumn<bool>("volumeMoves");
        addOrientationRows("window up", [](QTestData& row) { row << "window" << 120 << 1 << 0 << false; });
        addOrientationRows("window down", [](QTestData& row) { row << "window" << -120 << 0 << 1 << false; });
        addOrientationRows("button up", [](QTestData& row) { row << "btExpand" << 120 << 1 << 0 << false; });
        addOrientationRows("slider up", [](QTestData& row) { row << "sldVolume" << 120 << 0 << 0 << true; });
    }
    void theWheelChangesTheStationWhereNoChildTakesIt()
    {
        QFETCH(int, orientation);
        QFETCH(QString, over);
        QFETCH(int, delta);
        QFETCH(int, next);
        QFETCH(int, previous);
        QFETCH(bool, volumeMoves);
        MiniPanel panel(orientation);
        showStationButtons(panel);
        // The slider starts away from its ends, where a turn might leave the value as it is.
        panel.sldVolume->setValue(50);
        QSignalSpy nextSpy(&panel, &MiniPanel::signal_nextStream);
        QSignalSpy previousSpy(&panel, &MiniPanel::signal_prevStream);
        if (over == QLatin1String("window")) {
            turnWheel(&panel, barePoint(panel), delta);
        } else {
            QWidget* target = panel.findChild<QWidget*>(over);
            turnWheel(target, target->rect().center(), delta);
        }
        // Both counts are compared in each row, so a turn that asks for both directions fails as
        // well.
        QCOMPARE(nextSpy.count(), next);
        QCOMPARE(previousSpy.count(), previous);
        QCOMPARE(panel.sldVolume->value() != 50, volumeMoves);
    }

    // Once the song shown is bookmarked the button rests until the next
    // song or station; F7 keeps working meanwhile.
    void theNextStationButtonRestsAfterABookmark_data()
    {
        // byLoading chooses which of two calls ends the rest: showLoading, or setPlaying(true) on
        // a panel that is already playing.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("byLoading");
        addOrientationRows("playing again", [](QTestData& row) { row << false; });
        addOrientationRows("loading", [](QTestData& row) { row << true; });
    }
    void theNextStationButtonRestsAfterABookmark()
    {
        QFETCH(int, orientation);
        QFETCH(bool, byLoading);
        MiniPanel panel(orientation);
        showStationButtons(panel);
        // The panel's own request is answered at once with setTrackBookmarked, so the first F7
        // already puts the button to rest.
        connect(&panel, &MiniPanel::signal_bookmarkTrack, &panel, &MiniPanel::setTrackBookmarked);
        QSignalSpy next(&panel, &MiniPanel::signal_nextStream);
        QTest::keyClick(&panel, Qt::Key_F7);
        QVERIFY(!panel.btArtistInfo->isEnabled());
        // A disabled button ignores click(), so F7 has to reach the slot without going through the
        // button. The count of 2 below proves that it does.
        QTest::keyClick(&panel, Qt::Key_F7);
        QCOMPARE(next.count(), 2);
        if (byLoading)
            panel.showLoading();
        else
            panel.setPlaying(true);
        QVERIFY(panel.btArtistInfo->isEnabled());
    }

    void theLoadingAnimationTakesTheLogosPlace_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("picture");
        addOrientationRows("a picture", [](QTestData& row) { row << QSize(100, 50); });
        // A default QSize is invalid, which stands for "no picture" and leaves the pixmap below
        // null.
        addOrientationRows("no picture", [](QTestData& row) { row << QSize(); });
    }
    void theLoadingAnimationTakesTheLogosPlace()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, picture);
        MiniPanel panel(orientation);
        // An old tip has to be there for showLoading to clear.
        panel.lblCoverArt->setToolTip(QStringLiteral("Old logo"));
        panel.showLoading();
        QVERIFY(panel.isLoading());
        QVERIFY(panel.lblCoverArt->movie());
        QCOMPARE(panel.lblCoverArt->movie()->state(), QMovie::Running);
        // With scaled contents the animation would be stretched to the label's size.
        QVERIFY(!panel.lblCoverArt->hasScaledContents());
        QVERIFY(panel.lblCoverArt->toolTip().isEmpty());

        QPixmap pixmap;
        if (picture.isValid()) {
            pixmap = QPixmap(picture);
            pixmap.fill(Qt::darkGreen);
        }
        // A real picture replaces the animation and is scaled to the label. A null one ends the
        // loading state but leaves the movie on the label, unscaled.
        panel.stopLoading(pixmap);
        QVERIFY(!panel.isLoading());
        QCOMPARE(panel.lblCoverArt->hasScaledContents(), picture.isValid());
        // The label keeps the picture in its own size, 100 by 50, and scales only while painting.
        if (picture.isValid())
            QCOMPARE(panel.lblCoverArt->pixmap(Qt::ReturnByValue).size(), picture);
        else
            QVERIFY(panel.lblCoverArt->movie());
    }

    // setLogo alone has to end the loading state; stopLoading is not called.
    void aNewLogoEndsTheAnimation()
    {
        MiniPanel panel(1);
        panel.showLoading();
        QPixmap logo(40, 40);
        logo.fill(Qt::red);
        panel.setLogo(logo);
        QVERIFY(!panel.isLoading());
        QCOMPARE(panel.lblCoverArt->pixmap(Qt::ReturnByValue).size(), QSize(40, 40));
    }

    void bothFormsHoldEveryWidgetByName_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("orientationIcon");
        // The icon shows the form the button leads to, not the present one: the wide window
        // carries the vertical picture.
        QTest::newRow("wide") << 1 << "vertical.png";
        QTest::newRow("upright") << 2 << "horizontal.png";
    }
    // The object names matter beyond this test, as others look the widgets up with findChild by
    // these very names.
    void bothFormsHoldEveryWidgetByName()
    {
        QFETCH(int, orientation);
        QFETCH(QString, orientationIcon);
        MiniPanel panel(orientation);
        const QList<QPair<QWidget*, QString>> widgets {
            {panel.frameInfo, "frameInfo"},       {panel.lblInfo, "lblInfo"},
            {panel.lblStreamType, "lblStreamType"}, {panel.lblBitrate, "lblBitrate"},
            {panel.sldVolume, "sldVolume"},       {panel.lblCoverArt, "lblCoverArt"},
            {panel.lblStatus, "lblStatus"},       {panel.btStop, "btStop"},
            {panel.btRecord, "btRecord"},         {panel.btMuteVolume, "btMuteVolume"},
            {panel.btOrientation, "btOrientation"}, {panel.btExpand, "btExpand"},
            {panel.btStayOnTop, "btStayOnTop"},   {panel.btLyrics, "btLyrics"},
            {panel.btAddFav, "btAddFav"},         {panel.btArtistInfo, "btArtistInfo"},
        };
        for (const auto& widget : widgets) {
            // The pointer is checked first because the next line uses it.
            QVERIFY2(widget.first, qPrintable(widget.second));
            QCOMPARE(widget.first->objectName(), widget.second);
        }
        QCOMPARE(iconImage(panel.btOrientation->icon()),
                 iconImage(QIcon(QStringLiteral(":/Saffrel/Resources/") + orientationIcon)));
    }

    // The window hands drags to the main window; a press stops with it.
    void dragsAreHandedOnAndPressesTaken()
    {
        MiniPanel panel(1);
        QSignalSpy enters(&panel, &MiniPanel::signal_dragEnter);
        QSignalSpy drops(&panel, &MiniPanel::signal_drop);
        // The receiver decides about the drag. It gets the event itself through a direct
        // connection and so can accept it before sendEvent returns.
        connect(&panel, &MiniPanel::signal_dragEnter, &panel, [](QDragEnterEvent* event) { event->acceptProposedAction(); });
        // The events only point to this data and do not own it, so it has to outlive both of them.
        QMimeData data;
        data.setText(QStringLiteral("http://127.0.0.1:9/radio"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &drop);
        QCOMPARE(enters.count(), 1);
        QCOMPARE(drops.count(), 1);

        // An accepted press goes no further. An ignored one would be offered to a parent widget.
        QMouseEvent press(QEvent::MouseButtonPress, barePoint(panel), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &press);
        QVERIFY(press.isAccepted());
    }
};

VELMORA_TEST_MAIN(TestMiniPanel)
#include "test_minipanel.moc"
