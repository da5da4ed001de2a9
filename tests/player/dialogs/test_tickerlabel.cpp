/*
 * Checks how TickerLabel handles the mouse: which presses it reports, that it leaves the event to
 * its parent, and that hovering stops its scrolling. Events are created by hand and sent directly
 * to the label, so no real pointer is needed. The scrolling test runs on the real timing and
 * therefore waits for the offset to change.
 */
#include "player/dialogs/tickerlabel.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QSignalSpy>

using namespace InputEvents;

class TestTickerLabel : public QObject
{
    Q_OBJECT
private slots:
    void clicksAreReportedUnlessALinkOrCtrlTakesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("reported");
        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        QTest::newRow("left") << "Artist - Title" << left << left << false << "left";
        // A left press on a text with a link is left to the link, so the label reports nothing. A
        // right press on the same text is reported, as a later row shows.
        QTest::newRow("left on a link") << "<a href=\"x\">Artist</a>" << left << left << false << "";
        // In a real link "href" follows the opening of the tag, here it stands at index 0. Found
        // there it does not count as a link, so the press is reported.
        QTest::newRow("href at the very start is no link") << "href=x" << left << left << false << "left";
        QTest::newRow("ctrl and left") << "Artist - Title" << left << left << true << "";
        QTest::newRow("left while right held") << "Artist - Title" << left << (left | right) << false << "";
        QTest::newRow("right") << "<a href=\"x\">Artist</a>" << right << right << false << "right";
        QTest::newRow("middle") << "Artist - Title" << int(Qt::MiddleButton) << int(Qt::MiddleButton) << false
                                << "";
    }

    void clicksAreReportedUnlessALinkOrCtrlTakesThem()
    {
        QFETCH(QString, text);
        QFETCH(int, button);
        QFETCH(int, buttons);
        QFETCH(bool, control);
        QFETCH(QString, reported);
        TickerLabel ticker;
        ticker.setText(text);
        // Moved off the corner of the screen so that a local position reported by mistake differs
        // from the global one.
        ticker.move(40, 30);
        QSignalSpy left(&ticker, &TickerLabel::signal_mouseButtonLeft);
        QSignalSpy right(&ticker, &TickerLabel::signal_mouseButtonRight);
        press(ticker, Qt::MouseButton(button), Qt::MouseButtons(buttons), QPoint(3, 4),
              control ? Qt::ControlModifier : Qt::NoModifier);
        // Both spies are checked in every row, so a press reported under the wrong button fails as
        // well.
        QCOMPARE(left.count(), reported == "left" ? 1 : 0);
        QCOMPARE(right.count(), reported == "right" ? 1 : 0);
        QSignalSpy* spy = reported == "left" ? &left : &right;
        // Only rows that expect a signal look into the spy; in the others it is empty and first()
        // would be invalid.
        if (!reported.isEmpty()) {
            QCOMPARE(spy->first().at(0).value<QWidget*>(), &ticker);
            QCOMPARE(spy->first().at(1).toPoint(), ticker.mapToGlobal(QPoint(3, 4)));
        }
    }

    // Qt passes a mouse press on to the parent widget only if the child ignores it. The parent
    // here is a plain QWidget, which ignores presses too, so the event must come back unaccepted.
    void aPressAlsoReachesTheParent()
    {
        QWidget parent;
        auto* ticker = new TickerLabel(&parent);
        ticker->setText(QStringLiteral("Artist - Title"));
        QMouseEvent event(QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ticker, &event);
        QVERIFY(!event.isAccepted());
    }

    void theMouseOverTheTickerStopsTheScrolling()
    {
        TickerLabel ticker;
        // Far narrower than the text below, as the label has to be too small for the text to
        // scroll.
        ticker.resize(40, 16);
        ticker.setText(QStringLiteral("A title much too long for a ticker this narrow to show whole"));
        ticker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));
        // Without mouse tracking Qt sends no move events while no button is down, and hovering
        // would go unnoticed.
        QVERIFY(ticker.hasMouseTracking());
        // The scrolling must have begun first, otherwise an offset that stays the same would prove
        // nothing.
        QVERIFY(TestSupport::waitFor([&] { return ticker.offset() > 0; }));

        QMouseEvent move(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&ticker, &move);
        // Read after the move was handled, so every later change means that the ticker is still
        // running. The 200 ms below give it time to show that.
        const int stoppedAt = ticker.offset();
        QTest::qWait(200);
        QCOMPARE(ticker.offset(), stoppedAt);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&ticker, &leave);
        // After the pointer has left, the offset has to grow past the point where it stood.
        QVERIFY(TestSupport::waitFor([&] { return ticker.offset() > stoppedAt; }));
    }
};

VELMORA_TEST_MAIN(TestTickerLabel)
#include "test_tickerlabel.moc"
