/*
 * Drives the search box through the two ways it can close. An ending key hides it and emits
 * signal_Hidden, while a loss of focus hides it without the signal. The exception is focus lost to
 * the box's own context menu, which leaves it open.
 */
#include "player/dialogs/lineeditlabel.h"
#include "qtextlib/lineeditex.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QWidget>

// The pop-up search box over a label.
class TestLineEditLabel : public QObject
{
    Q_OBJECT
private slots:
    void theEndingKeysHideTheBoxAndSaySo_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ends");
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("up") << int(Qt::Key_Up) << true;
        QTest::newRow("down") << int(Qt::Key_Down) << true;
        // The counterexample: an ordinary letter must neither hide the box nor emit the signal.
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
    }
    void theEndingKeysHideTheBoxAndSaySo()
    {
        QFETCH(int, key);
        QFETCH(bool, ends);
        QWidget parent;
        auto* box = new LineEditLabel(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        box->show();
        QSignalSpy hidden(box, &LineEditLabel::signal_Hidden);
        QTest::keyClick(box, Qt::Key(key));
        // isHidden() asks for the box's own state, whereas isVisible() would also depend on the
        // parent being shown.
        QCOMPARE(box->isHidden(), ends);
        QCOMPARE(hidden.count(), ends ? 1 : 0);
    }

    void losingTheFocusHidesTheBoxSilentlyUnlessItsMenuTookIt()
    {
        QWidget parent;
        auto* box = new LineEditLabel(&parent);
        auto* other = new QWidget(&parent);
        other->setFocusPolicy(Qt::StrongFocus);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy hidden(box, &LineEditLabel::signal_Hidden);

        // Announces the context menu. It has to come before the focus event, so that the loss of
        // focus that follows is put down to the menu.
        box->slot_contextMenuEvent(nullptr);
        // The focus events are built by hand, so the reason is exact and does not depend on the
        // window system.
        QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(box, &toMenu);
        QVERIFY(!box->isHidden());

        // The second loss has an ordinary reason, and now the box hides. The menu's exemption does
        // not cover it.
        QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(box, &away);
        QVERIFY(box->isHidden());
        // Covers both focus events: neither hiding nor staying open told the listener anything.
        QCOMPARE(hidden.count(), 0);
    }
};

VELMORA_TEST_MAIN(TestLineEditLabel)
#include "test_lineeditlabel.moc"
