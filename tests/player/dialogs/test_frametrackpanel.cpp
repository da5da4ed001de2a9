/*
 * Checks where the track panel places its two spectrum displays. One test compares the rectangles
 * that spectrumRects() works out for a given panel geometry; the other creates the displays and
 * checks that a resize moves them there. The rectangles are in the coordinates of the panel's
 * parent.
 */
#include "player/dialogs/frametrackpanel.h"
#include "player/playback/spectrumwidget.h"
#include "tests/support/testmain.h"

#include <QRect>

class TestFrameTrackPanel : public QObject
{
    Q_OBJECT
private slots:
    // The right strip reaches past the panel's right edge: it starts 64
    // pixels before it and is 90 wide.
    void theSpectrumStripsSitAlongTheBottomEdge_data()
    {
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");
        // The right strip runs from 675 - 64 = 611 to 611 + 90 = 701. The bottom is the panel's
        // last pixel row, 78.
        QTest::newRow("form size") << QRect(0, 0, 675, 79) << QRect(QPoint(200, 56), QPoint(290, 78))
                                   << QRect(QPoint(611, 56), QPoint(701, 78));
        // Being 10 lower moves both strips from 56 to 66; being 100 wider moves only the right
        // one, from 611 to 711.
        QTest::newRow("wider and lower") << QRect(0, 10, 775, 79) << QRect(QPoint(200, 66), QPoint(290, 88))
                                         << QRect(QPoint(711, 66), QPoint(801, 88));
    }

    void theSpectrumStripsSitAlongTheBottomEdge()
    {
        QFETCH(QRect, panel);
        QFETCH(QRect, left);
        QFETCH(QRect, right);
        FrameTrackPanel frame;
        frame.setGeometry(panel);
        QRect first;
        QRect second;
        frame.spectrumRects(first, second);
        QCOMPARE(first, left);
        QCOMPARE(second, right);
    }

    // The owner creates the displays; every resize puts them on the strips.
    void aResizeMovesTheDisplaysOntoTheStrips()
    {
        QWidget window;
        auto* panel = new FrameTrackPanel(&window);
        panel->setGeometry(0, 0, 675, 79);
        panel->createSpectrum(panel, &window);
        QVERIFY(panel->leftSpectrum());
        // The displays belong to the window, as a child of the panel would be clipped at its right
        // edge.
        QCOMPARE(panel->leftSpectrum()->parentWidget(), &window);
        window.show();
        // Qt holds back resize events for hidden widgets, so the window must be up before the
        // resize.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        panel->resize(775, 79);
        QCOMPARE(panel->leftSpectrum()->geometry(), QRect(QPoint(200, 56), QPoint(290, 78)));
        QCOMPARE(panel->rightSpectrum()->geometry(), QRect(QPoint(711, 56), QPoint(801, 78)));
    }
};

VELMORA_TEST_MAIN(TestFrameTrackPanel)
#include "test_frametrackpanel.moc"
