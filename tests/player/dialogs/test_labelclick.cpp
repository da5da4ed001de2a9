/*
 * Sends mouse, wheel and link events to a LabelClick and watches two outlets: the label's signals
 * and the addresses caught by UrlCatcher. A plain click either opens an address or is reported as
 * a signal, not both. Further tests cover the cursor, which follows the address and the clickable
 * flag, the clearing of the label and the style of its tool tip. Each test builds its own label,
 * so no state passes between them.
 */
#include "player/dialogs/labelclick.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QSignalSpy>

using namespace InputEvents;

class TestLabelClick : public QObject
{
    Q_OBJECT
private slots:
    // Signals are listed as "control", "left" and "right" in emission order.
    void aClickOpensItsAddressOrReportsItself_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("controlUrl");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("reports");
        // Without an address the click is left to the listener, as a "left" report.
        QTest::newRow("no address") << QString() << QString() << false << QString() << QStringList{"left"};
        QTest::newRow("address without scheme") << "www.example.com/radio" << QString() << false
                                                << "http://www.example.com/radio" << QStringList();
        QTest::newRow("http address") << "http://www.example.com/" << QString() << false
                                      << "http://www.example.com/" << QStringList();
        QTest::newRow("https address stays https") << "https://www.example.com/" << QString() << false
                                                   << "https://www.example.com/" << QStringList();
        QTest::newRow("address without www") << "https://example.com/a" << QString() << false
                                             << "https://example.com/a" << QStringList();
        // With Ctrl held the plain address is not used. As no control address is set, nothing
        // opens and both signals come, "control" before "left".
        QTest::newRow("ctrl without its address") << "www.example.com" << QString() << true << QString()
                                                  << QStringList{"control", "left"};
        // With a control address the Ctrl click opens it and emits neither signal.
        QTest::newRow("ctrl with its address") << QString() << "www.example.org" << true << "http://www.example.org"
                                               << QStringList();
    }

    void aClickOpensItsAddressOrReportsItself()
    {
        QFETCH(QString, url);
        QFETCH(QString, controlUrl);
        QFETCH(bool, control);
        QFETCH(QString, opened);
        QFETCH(QStringList, reports);
        // Created before the click, so that http and https addresses land in its list.
        TestSupport::UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https")});
        LabelClick label;
        label.setUrl(url);
        label.setControlClickUrl(controlUrl);
        label.move(100, 200);
        // Both handlers append to this one list, which is how the order of the signals can be
        // compared and not just their number.
        QStringList seen;
        QPoint position;
        connect(&label, &LabelClick::signal_mouseButtonControlLeft, this, [&](QWidget* widget, const QPoint& point) {
            QCOMPARE(widget, &label);
            seen << "control";
            position = point;
        });
        connect(&label, &LabelClick::signal_mouseButtonLeft, this, [&](QWidget*, const QPoint& point) {
            seen << "left";
            position = point;
        });
        click(label, Qt::LeftButton, QPoint(5, 6), control ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(seen, reports);
        // The position is only set by a handler, so it means nothing in the rows where an address
        // opens.
        if (!seen.isEmpty())
            QCOMPARE(position, label.mapToGlobal(QPoint(5, 6)));
        // The size is compared first, because first() on an empty list would be invalid.
        QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(catcher.opened.first().toString(), opened);
    }

    void onlyAPressOfTheLeftButtonAloneCountsAsALeftClick()
    {
        LabelClick label;
        QSignalSpy left(&label, &LabelClick::signal_mouseButtonLeft);
        QSignalSpy right(&label, &LabelClick::signal_mouseButtonRight);
        // The arguments are the button that went down, then all buttons held. A left press while
        // the right one is down reports nothing.
        press(label, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, QPoint(2, 2));
        QCOMPARE(left.count(), 0);
        QCOMPARE(right.count(), 0);
        // The right button has no such condition: it is reported although the left one is held as
        // well.
        press(label, Qt::RightButton, Qt::LeftButton | Qt::RightButton, QPoint(3, 4));
        QCOMPARE(left.count(), 0);
        QCOMPARE(right.count(), 1);
        // Argument 0 of the signal is the widget, so the point is at index 1.
        QCOMPARE(right.first().at(1).toPoint(), label.mapToGlobal(QPoint(3, 4)));
    }

    void aDoubleClickIsReportedAsALeftClick()
    {
        LabelClick label;
        label.setUrl(QStringLiteral("www.example.com"));
        QSignalSpy left(&label, &LabelClick::signal_mouseButtonLeft);
        // The event is built by hand to deliver the double click alone, without the press that
        // comes before it in real use. The single report therefore stems from the double click.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPoint(1, 1), label.mapToGlobal(QPoint(1, 1)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&label, &doubleClick);
        // The label has an address, and still the double click is reported as a left click.
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first().at(1).toPoint(), label.mapToGlobal(QPoint(1, 1)));
    }

    void aWheelTurnTowardsTheUserIsUp_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("up");
        QTest::newRow("towards the user") << -120 << true;
        QTest::newRow("away") << 120 << false;
        QTest::newRow("none") << 0 << false;
    }

    void aWheelTurnTowardsTheUserIsUp()
    {
        QFETCH(int, delta);
        QFETCH(bool, up);
        LabelClick label;
        QSignalSpy wheelUp(&label, &LabelClick::signal_mouseWheelUp);
        QSignalSpy wheelDown(&label, &LabelClick::signal_mouseWheelDown);
        turnWheel(label, delta);
        QCOMPARE(wheelUp.count(), up ? 1 : 0);
        // Up and down exclude each other, and a delta of 0 falls to the down side.
        QCOMPARE(wheelDown.count(), up ? 0 : 1);
    }

    void aClickableLabelKeepsTheHandAndIgnoresNewAddresses()
    {
        LabelClick label;
        label.setUrl(QStringLiteral("www.example.com"));
        // First the cursor simply follows the address: a hand while one is set, the arrow once it
        // is empty.
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        label.setUrl(QString());
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        // From here the label is clickable by flag. An address set now is dropped, and the hand no
        // longer depends on one.
        label.setClickable(true);
        label.setUrl(QStringLiteral("www.example.com"));
        QVERIFY(label.url().isEmpty());
        // Clearing leaves the clickable flag alone, so the hand stays until setClickable(false).
        label.clearLabel();
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        label.setClickable(false);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }

    void clearingEmptiesAddressesTextAndPicture()
    {
        LabelClick label;
        label.setUrl(QStringLiteral("www.example.com"));
        label.setControlClickUrl(QStringLiteral("www.example.org"));
        label.setText(QStringLiteral("Station"));
        label.clearLabel();
        QVERIFY(label.url().isEmpty());
        QVERIFY(label.controlClickUrl().isEmpty());
        QVERIFY(label.text().isEmpty());
        // The hand came from the address here, not from the flag, so clearing brings the arrow
        // back.
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }

    // Station texts come from outside: only web addresses may open.
    void linksInTheTextOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("web page") << "https://www.example.com/station" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("other scheme") << "smb://server/share" << false;
    }

    void linksInTheTextOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // file and smb are caught too, so an attempt to open one of them would show up in the
        // count.
        TestSupport::UrlCatcher catcher({QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("smb")});
        LabelClick label;
        // With openExternalLinks off, QLabel only emits linkActivated and leaves the opening to
        // the receiver. If it were on, QLabel would open the link itself, past the scheme check.
        QVERIFY(!label.openExternalLinks());
        // Emits the signal by name, as a click on a link in the text would, without needing
        // laid-out text to click on.
        QVERIFY(QMetaObject::invokeMethod(&label, "linkActivated", Q_ARG(QString, link)));
        QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
    }

    void theToolTipStyleIsScopedToTheLabel()
    {
        LabelClick label;
        // The name has to be set before the style, because it becomes part of the QToolTip
        // selector.
        label.setObjectName(QStringLiteral("lblStatus"));
        label.setToolTipStyle(QStringLiteral("QLabel { color: white; }"));
        // The given style stays in front and the tool tip rule is appended. The comparison is
        // exact, including the blank at the end.
        QCOMPARE(label.styleSheet(), QStringLiteral("QLabel { color: white; } QToolTip#lblStatus "
                                                    "{ background-color: black; color: white; } "));
    }
};

VELMORA_TEST_MAIN(TestLabelClick)
#include "test_labelclick.moc"
