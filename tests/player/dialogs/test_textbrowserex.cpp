/*
 * Sends a press, a drag and a release straight to the viewport of a TextBrowserEx whose text is
 * one link. The view has to report the press as a left or right signal, but must neither select
 * text nor open the link. Each data row gives the button that changed and the set of buttons held
 * at that moment.
 */
#include "player/dialogs/textbrowserex.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTest>

// The pop-ups' text view: a press reports its button and does nothing else.
class TestTextBrowserEx : public QObject
{
    Q_OBJECT
private slots:
    void aPressReportsItsButtonAndNeitherSelectsNorFollows_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("lefts");
        QTest::addColumn<int>("rights");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::LeftButton) << 1 << 0;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::RightButton) << 0 << 1;
        // As in real Qt events, the held buttons include the one just pressed. A right press
        // counts even with the left button down, but a left press with the right button down, in
        // the next row, reports nothing.
        QTest::newRow("right while the left is held") << int(Qt::RightButton) << int(Qt::LeftButton | Qt::RightButton)
                                                      << 0 << 1;
        QTest::newRow("left while the right is held") << int(Qt::LeftButton) << int(Qt::LeftButton | Qt::RightButton)
                                                      << 0 << 0;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::MiddleButton) << 0 << 0;
    }
    void aPressReportsItsButtonAndNeitherSelectsNorFollows()
    {
        QFETCH(int, button);
        QFETCH(int, held);
        QFETCH(int, lefts);
        QFETCH(int, rights);
        TextBrowserEx view;
        view.setHtml(QStringLiteral("<a href='http://127.0.0.1:9/x'>a link over the whole text</a>"));
        view.resize(300, 100);
        view.show();
        // Waits until the window is on screen, so that positions and the text layout are settled
        // before the mouse events.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy left(&view, &TextBrowserEx::signal_mouseButtonLeft);
        QSignalSpy right(&view, &TextBrowserEx::signal_mouseButtonRight);
        QSignalSpy followed(&view, &QTextBrowser::anchorClicked);
        const QPoint at(10, 8);
        QWidget* area = view.viewport();
        InputEvents::press(*area, Qt::MouseButton(button), Qt::MouseButtons(held), at);
        // A drag over the text and back onto the link, then the release there.
        for (const QPoint& to : {at + QPoint(150, 0), at}) {
            // A move has no button of its own, so NoButton is passed; the held ones are what makes
            // it a drag. Coming back to the starting point lets the release look like a plain
            // click on the link.
            QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::MouseButtons(held),
                             Qt::NoModifier);
            QApplication::sendEvent(area, &move);
        }
        // The released button is taken out of the held set: with left and right down, releasing
        // right leaves left.
        QMouseEvent release(QEvent::MouseButtonRelease, at, area->mapToGlobal(at), Qt::MouseButton(button),
                            Qt::MouseButtons(held) & ~Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(area, &release);
        QCOMPARE(left.count(), lefts);
        QCOMPARE(right.count(), rights);
        for (const QSignalSpy* spy : {&left, &right}) {
            // Rows that expect no signal leave a spy empty, and first() may not be called on an
            // empty list.
            if (spy->isEmpty())
                continue;
            // The signal names the view itself, although the event went to its viewport, and gives
            // the position on the screen and not within the widget.
            QCOMPARE(spy->first().at(0).value<QWidget*>(), &view);
            QCOMPARE(spy->first().at(1).toPoint(), area->mapToGlobal(at));
        }
        QVERIFY(!view.textCursor().hasSelection());
        QCOMPARE(followed.count(), 0);
        // An empty source shows that the view did not load the link by itself either.
        QCOMPARE(view.source(), QUrl());
    }
};

VELMORA_TEST_MAIN(TestTextBrowserEx)
#include "test_textbrowserex.moc"
