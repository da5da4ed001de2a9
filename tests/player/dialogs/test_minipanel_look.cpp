/*
 * Measures and grabs the mini player on an X display, to check what no getter tells: whether
 * buttons collide and what is really painted. Each test builds a panel and waits until its window
 * is exposed before it looks at positions or pixels. Button rectangles are compared in window
 * coordinates, and painted widgets are compared as images.
 */
#include "player/dialogs/minipanel.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// isVisible is true only when the parents are shown too, so before the window is shown this list
// would be empty.
QList<QPushButton*> visibleButtons(const MiniPanel& panel)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->isVisible())
            buttons << button;
    return buttons;
}

// A button may sit inside a frame, and its own position counts from there. A button at (5, 3) in a
// frame at (100, 10) gives (105, 13) here.
QRect inWindow(const QWidget* widget, const MiniPanel& panel)
{
    return QRect(widget->mapTo(&panel, QPoint(0, 0)), widget->size());
}

// The upright form lays the station-list button two pixels over both
// station buttons beside it, and draws it on top.
bool knownOverlap(const QPushButton* first, const QPushButton* second, const MiniPanel& panel)
{
    // Both names go into one list so that the order of the pair does not matter. Only the width of
    // the shared strip is limited, to two pixels.
    const QStringList names {first->objectName(), second->objectName()};
    return panel.orientation() == 2 && names.contains(QStringLiteral("btAddFav"))
        && (names.contains(QStringLiteral("btArtistInfo")) || names.contains(QStringLiteral("btLyrics")))
        && inWindow(first, panel).intersected(inWindow(second, panel)).width() <= 2;
}

} // namespace

// The mini player as a real display shows it.
class TestMiniPanelLook : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // init runs before every row, so a skip here keeps the test body from running.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display");
    }

    void theButtonsStandInsideTheWindowApart_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("playing");
        QTest::newRow("wide, playing") << 1 << true;
        QTest::newRow("wide, stopped") << 1 << false;
        QTest::newRow("upright, playing") << 2 << true;
        QTest::newRow("upright, stopped") << 2 << false;
    }
    void theButtonsStandInsideTheWindowApart()
    {
        QFETCH(int, orientation);
        QFETCH(bool, playing);
        MiniPanel panel(orientation);
        // The tips bring up the station buttons too, so the fullest set of buttons is measured.
        panel.setStationButtonTips(QStringLiteral("Next FM"), QStringLiteral("Previous FM"), QStringLiteral("All"));
        panel.setActiveStationsText(QStringLiteral("2/3"));
        panel.setPlaying(playing);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.grab().isNull());
        const QList<QPushButton*> buttons = visibleButtons(panel);
        // With too few buttons the loops below would pass without comparing anything.
        QVERIFY(buttons.size() >= 9);
        // Each pair is compared once: nine buttons make 36 pairs.
        for (int first = 0; first < buttons.size(); ++first) {
            QVERIFY2(panel.rect().contains(inWindow(buttons.at(first), panel)), qPrintable(buttons.at(first)->objectName()));
            for (int second = first + 1; second < buttons.size(); ++second) {
                // Rectangles intersect only when they share a pixel, so buttons that merely touch
                // count as apart.
                const bool apart = !inWindow(buttons.at(first), panel).intersects(inWindow(buttons.at(second), panel));
                QVERIFY2(apart || knownOverlap(buttons.at(first), buttons.at(second), panel),
                         qPrintable(buttons.at(first)->objectName() + " " + buttons.at(second)->objectName()));
            }
        }
    }

    void theStopButtonLooksDifferentWhilePlaying_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("wide") << 1;
        QTest::newRow("upright") << 2;
    }
    void theStopButtonLooksDifferentWhilePlaying()
    {
        QFETCH(int, orientation);
        MiniPanel panel(orientation);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setPlaying(false);
        const QImage stopped = panel.btStop->grab().toImage();
        panel.setPlaying(true);
        const QImage playing = panel.btStop->grab().toImage();
        // A failed first grab would also differ from the second, so the null check has to come
        // before the comparison.
        QVERIFY(!stopped.isNull());
        QVERIFY(stopped != playing);
    }

    void aLongInfoTextStartsAtTheLeft_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("left");
        for (int orientation : {1, 2}) {
            QTest::addRow("short, form %d", orientation) << orientation << "Jazz" << false;
            QTest::addRow("long, form %d", orientation) << orientation << QString(60, QLatin1Char('M')) << true;
        }
    }
    // Read back from the pixels: where the first ink of the line lies.
    void aLongInfoTextStartsAtTheLeft()
    {
        QFETCH(int, orientation);
        QFETCH(QString, text);
        QFETCH(bool, left);
        MiniPanel panel(orientation);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setInfoText(text);
        const QImage image = panel.lblInfo->grab().toImage();
        // The corner pixel serves as the background colour, so the text must not reach it.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        // The width stands for "no ink found". It also ends the outer loop, since the break leaves
        // only the inner one.
        int firstInk = image.width();
        for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background) {
                    firstInk = x;
                    break;
                }
        QCOMPARE(firstInk < 4, left);
        // Without this a label with nothing painted would pass the short rows, as its width is not
        // below 4 either.
        QVERIFY(firstInk < image.width());
    }
};

VELMORA_TEST_MAIN_X11(TestMiniPanelLook)
#include "test_minipanel_look.moc"
