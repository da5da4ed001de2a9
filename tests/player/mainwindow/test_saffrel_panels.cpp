/*
 * Builds a Saffrel window in each test of the window and reads its widgets directly, so a failure
 * points at one field, meter, timer or rectangle. Settings are shared between the tests: those
 * that store a mask or a language file do so first, then write a usual value back at the end. The
 * geometry tests take rectangles before a change, resize or move something, call the window's
 * layout method by hand and compare with the rectangle shifted by the expected pixels. The last
 * test needs no window and checks the moving helper that refuses a negative x.
 */
#include "player/dialogs/appstatusbar.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QMessageBox>

using namespace WindowTesting;

namespace {

// The optional status bar fields that are in the status bar and shown.
QStringList shownFields(Saffrel& window)
{
    const QList<QPair<QString, QWidget*>> fields = {
        {"user", window.userInfoLabel},         {"remaining", window.timeRemainingLabel},
        {"playing", window.timePlayingLabel},   {"recorded", window.timeRecordedLabel},
        {"file", window.recordingFileLabel},    {"scrobbling", window.scrobblingLabel},
    };
    QStringList shown;
    for (const auto& field : fields) {
        // isHidden() is asked instead of !isVisible(), because children of a window that was not
        // shown are not visible even when nobody hid them.
        if (field.second->parentWidget() == window.statusBar && !field.second->isHidden())
            shown.append(field.first);
    }
    return shown;
}

} // namespace

// The player panel, the status bar fields and the hand-made layout.
class TestSaffrelPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void statusBarShowsTheFieldsOfTheMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("fields");
        // The names stand in bit order, the first field being bit 1. Mask 0 does not mean an empty
        // bar but all six fields; 6 is 2 + 4, the second and third field, and 33 is 1 + 32, the
        // first and the sixth.
        QTest::newRow("all") << 0 << QStringList{"user", "remaining", "playing", "recorded", "file", "scrobbling"};
        QTest::newRow("times") << 6 << QStringList{"remaining", "playing"};
        QTest::newRow("user and scrobbling") << 33 << QStringList{"user", "scrobbling"};
    }

    void statusBarShowsTheFieldsOfTheMask()
    {
        QFETCH(int, mask);
        // Stored before the window is built and followed by no signal, so construction itself has
        // to apply the mask.
        StorageTest::settings().SetStatusBarLabels(mask);
        Saffrel window;
        QTEST(shownFields(window), "fields");
        StorageTest::settings().SetStatusBarLabels(0);
    }

    void newFieldChoiceReachesTheStatusBar()
    {
        Saffrel window;
        // Here the window already exists, so storing 8 changes nothing on screen until the signal
        // below makes it read the mask again.
        StorageTest::settings().SetStatusBarLabels(8);
        emit window.statusBar->signal_statusLabelChanged();
        QCOMPARE(shownFields(window), QStringList{"recorded"});
        StorageTest::settings().SetStatusBarLabels(0);
    }

    void playerStartsStopped()
    {
        Saffrel window;
        // The list type is spelled out because the members have different widget classes, from
        // which no common type could be deduced.
        for (QWidget* widget : std::initializer_list<QWidget*>{window.pauseButton, window.fileSlider,
                                                              window.fileTimeLabel, window.fileLengthLabel,
                                                              window.btForward, window.btRecord, window.btCancel})
            QVERIFY2(widget->isHidden(), qPrintable(widget->objectName()));
        QCOMPARE(window.equalizerButton->parentWidget(), static_cast<QWidget*>(window.statusBar));
        QVERIFY(!window.lblSpectrum1->isActive());
        QCOMPARE(window.lblSpectrum1->level(), 0);
    }

    void levelMetersTakeTheDefaultColours()
    {
        Saffrel window;
        for (PeakMeter* meter : {window.lblSpectrum1, window.lblSpectrum2}) {
            QCOMPARE(meter->backgroundColor(), QColor("#3f7ebd"));
            QCOMPARE(meter->topColor(), QColor("#ffaa00"));
            QCOMPARE(meter->bottomColor(), QColor("#ffff7f"));
        }
    }

    // The quick timer waits for a stream with levels to show.
    void timersAreMadeWithTheirIntervals()
    {
        Saffrel window;
        QVERIFY(!window.quickTimer->isActive());
        QCOMPARE(window.quickTimer->interval(), 75);
        QVERIFY(window.displayTimer->isActive());
        QCOMPARE(window.displayTimer->interval(), 1000);
    }

    void resizeMovesTheRightSideAndStretchesTheRest()
    {
        Saffrel window;
        // Catches up with a size stored by an earlier window.
        window.slot_resize();
        // Taken after the first layout pass, so that what is compared below comes from the resize
        // of this test alone.
        const QRect volume = window.sldVolume->geometry();
        const QRect coverArt = window.lblCoverArt->geometry();
        const QRect meter = window.lblSpectrum2->geometry();
        const QSize panes = window.tabsFrame->size();
        const int panelWidth = window.frameTrackPanel->width();

        window.resize(window.width() + 100, window.height() + 50);
        // Called by hand, since Qt holds back the resize event of a window that is not shown.
        window.slot_resize();

        // Widgets at the right keep their size and their y. The 50 extra pixels of height go to
        // the panes.
        QCOMPARE(window.sldVolume->geometry(), volume.translated(100, 0));
        QCOMPARE(window.lblCoverArt->geometry(), coverArt.translated(100, 0));
        QCOMPARE(window.lblSpectrum2->geometry(), meter.translated(100, 0));
        QCOMPARE(window.tabsFrame->size(), panes + QSize(100, 50));
        QCOMPARE(window.frameTrackPanel->width(), panelWidth + 100);
        // Each label has to end 4 pixels before the right edge of the frame: in a frame 300 wide,
        // a label at x 10 must be 286 wide.
        for (QWidget* label : std::initializer_list<QWidget*>{window.lblInfo, window.lblStreamType, window.lblTrack})
            QCOMPARE(label->x() + label->width() + 4, window.frameInfo->width());
        QCOMPARE(window.btCancel->y(), window.lblStreamType->y());
        // Centred over the frame, with the half pixel dropped: a frame of 400 and a button of 75
        // give an offset of 162.
        QCOMPARE(window.btCancel->x(), window.frameInfo->x() + (window.frameInfo->width() - window.btCancel->width()) / 2);

        // The next resize applies only what changed since.
        window.resize(window.width() - 30, window.height());
        window.slot_resize();
        // Counted from the first rectangle: 100 - 30 = 70. Adding the total difference again
        // instead of the last step would end at 170.
        QCOMPARE(window.sldVolume->geometry(), volume.translated(70, 0));
    }

    // The deferred start-up is busy while its language error is on screen.
    void resizeWhileBusyWaitsForTheEndOfTheStartup()
    {
        StorageTest::settings().SetLangFile("missing.lng");
        TestSupport::ModalBoxHelper boxes;
        boxes.setPassive(true);
        Saffrel window;
        WindowTesting::letStartupRun(window);
        const QRect volume = window.sldVolume->geometry();
        QRect whileBusy;
        // The resize comes while the start-up's box is open, however late
        // a busy machine shows it.
        QTimer whileBoxOpen;
        // Runs inside the event loop of the open box. It stops its timer first, so the window is
        // resized once, and reads the geometry before closing the box, because the end of the
        // start-up lets the waiting resize through.
        QObject::connect(&whileBoxOpen, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || boxes.texts().isEmpty())
                return;
            whileBoxOpen.stop();
            window.resize(window.width() + 100, window.height() + 50);
            window.slot_resize();
            whileBusy = window.sldVolume->geometry();
            box->close();
        });
        whileBoxOpen.start(100);
        QVERIFY(boxes.waitForBoxes(1, 30000));
        // A default QRect is invalid, so this waits until the callback has really run and the next
        // comparison has something to compare.
        QTRY_VERIFY(whileBusy.isValid());
        QCOMPARE(whileBusy, volume);
        // The whole difference to the form's width, stored size included.
        QTRY_COMPARE(window.sldVolume->geometry(), volume.translated(window.width() - 675, 0));
        StorageTest::settings().SetLangFile("English.lng");
    }

    // A tool bar docked at the left or top moves the central widget.
    void shiftOfTheCentralWidgetShrinksThePanels()
    {
        Saffrel window;
        window.slot_resize();
        const int panes = window.tabsFrame->width();
        window.centralWidget->move(window.centralWidget->pos() + QPoint(30, 0));
        window.checkCentralOrigin();
        QCOMPARE(window.tabsFrame->width(), panes - 30);
        // A second check without a further move must not take the 30 pixels off again.
        window.checkCentralOrigin();
        QCOMPARE(window.tabsFrame->width(), panes - 30);
    }

    void movingAWidgetPastTheLeftEdgeDoesNothing_data()
    {
        QTest::addColumn<QSize>("difference");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("right") << QSize(10, 5) << QPoint(30, 25);
        // The child starts at x 20, so -20 lands on 0 and is still carried out, while -21 would
        // give -1 and leaves it where it was. The limit holds for x alone: y may go from 20 to
        // -10.
        QTest::newRow("to the edge") << QSize(-20, 0) << QPoint(0, 20);
        QTest::newRow("past the edge") << QSize(-21, 0) << QPoint(20, 20);
        QTest::newRow("up is allowed") << QSize(0, -30) << QPoint(20, -10);
    }

    void movingAWidgetPastTheLeftEdgeDoesNothing()
    {
        QWidget parent;
        QWidget child(&parent);
        child.setGeometry(20, 20, 50, 10);
        QFETCH(QSize, difference);
        moveWidgetBy(&child, difference);
        QTEST(child.pos(), "position");
        QCOMPARE(child.size(), QSize(50, 10));
    }
};

VELMORA_TEST_MAIN(TestSaffrelPanels)
#include "test_saffrel_panels.moc"
