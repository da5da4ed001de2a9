/*
 * Checks how a message box announces itself: about a second after it is shown, its text without
 * markup goes into one button's tool tip and onto the end of the window title. The boxes are
 * opened with show(), which does not block, and the tests run the event loop by waiting. Tests
 * that expect no announcement wait 1300 ms, past the moment it would have come.
 */
#include "qtextlib/messageboxex.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>

using QT_EXT::MessageBoxEx;

// The accessibility events themselves cannot be seen here: without a screen
// reader bridge (offscreen, or X without AT-SPI) Qt drops them before any
// handler. The tool tip and title are what a reader is pointed at.
class TestMessageBoxEx : public QObject
{
    Q_OBJECT
private slots:

    void announcesThroughTheChosenButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("chosen");
        using B = QMessageBox;
        // The rows give the order of choice: an explicit default button wins, even over Ok, then
        // Ok, then Yes.
        QTest::newRow("default button") << int(B::Ok | B::Cancel) << int(B::Cancel) << int(B::Cancel);
        QTest::newRow("else Ok") << int(B::Ok | B::Cancel) << int(B::NoButton) << int(B::Ok);
        QTest::newRow("else Yes") << int(B::Yes | B::No) << int(B::NoButton) << int(B::Yes);
    }

    void announcesThroughTheChosenButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, chosen);

        MessageBoxEx box(nullptr, true);
        box.setWindowTitle("Velmora");
        box.setText("Stream <b>lost</b><br>Reconnecting");
        box.setStandardButtons(QMessageBox::StandardButtons(buttons));
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
        QElapsedTimer clock;
        clock.start();
        box.show();

        QAbstractButton* target = box.button(QMessageBox::StandardButton(chosen));
        // Tags are dropped and <br> becomes a newline here; in the title below it becomes a space.
        QTRY_COMPARE_WITH_TIMEOUT(target->toolTip(), QString("Stream lost\nReconnecting"), 5000);
        // The announcement must not come at once; 900 ms leaves some slack below the full second.
        QVERIFY(clock.elapsed() >= 900);
        QCOMPARE(box.windowTitle(), QString("Velmora - Stream lost Reconnecting"));
        for (QAbstractButton* other : box.buttons()) {
            if (other != target)
                QCOMPARE(other->toolTip(), QString());
        }
    }

    void boxWithoutOkYesOrDefaultStaysQuiet()
    {
        MessageBoxEx box(nullptr, true);
        box.setText("x");
        // Neither button qualifies without being set as default, so there is nothing to announce
        // through.
        box.setStandardButtons(QMessageBox::No | QMessageBox::Cancel);
        box.show();
        QTest::qWait(1300);
        QVERIFY(!box.windowTitle().contains(" - "));
    }

    void announcingOffChangesNothing()
    {
        MessageBoxEx box(nullptr, false);
        box.setWindowTitle("Velmora");
        box.setText("quiet");
        box.show();
        QTest::qWait(1300);
        QCOMPARE(box.windowTitle(), QString("Velmora"));
        QCOMPARE(box.button(QMessageBox::Ok)->toolTip(), QString());
    }

    void announcingCanBeTurnedOnLater()
    {
        MessageBoxEx box(nullptr, false);
        // Turned on after construction but before show(), which is early enough to take effect.
        box.setAnnounce(true);
        box.setText("later");
        box.show();
        QTRY_COMPARE_WITH_TIMEOUT(box.button(QMessageBox::Ok)->toolTip(), QString("later"), 5000);
    }

    void boxClosedWithinTheSecondIsNotAnnounced()
    {
        auto* deleted = new MessageBoxEx(nullptr, true);
        deleted->setText("gone");
        deleted->show();
        MessageBoxEx closed(nullptr, true);
        closed.setWindowTitle("Velmora");
        closed.setText("closed");
        closed.show();
        QTest::qWait(100);
        // Destroyed while its announcement is still pending, so nothing may touch the box
        // afterwards. The other box is merely closed, which keeps its title readable at the end.
        delete deleted;
        closed.close();
        QTest::qWait(1300);
        QCOMPARE(closed.windowTitle(), QString("Velmora"));
    }
};

VELMORA_TEST_MAIN(TestMessageBoxEx)
#include "test_messageboxex.moc"
