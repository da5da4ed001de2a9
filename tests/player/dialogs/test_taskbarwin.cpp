/*
 * Checks what TaskBarWin does without a session bus: init() fails, and button ids still turn into
 * signals. For the latter, all signals of the object are connected to one slot that notes their
 * names, and the list is compared after a single handleButtonClick().
 */
#include "player/dialogs/taskbarwin.h"
#include "tests/support/testmain.h"

#include <QMetaMethod>

class TestTaskBarWin : public QObject
{
    Q_OBJECT
private slots:
    // The test's home points the session bus nowhere.
    void withoutASessionBusNothingIsSetUp()
    {
        TaskBarWin taskBar;
        QVERIFY(!taskBar.init(0x1234));
        QVERIFY(!taskBar.isInitialized());
        QCOMPARE(taskBar.buttonCreatedMessage(), 0u);
    }

    // The high word carries the notification code, which the dispatch
    // ignores.
    void aButtonClickEmitsTheSignalOfItsId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("volume mute") << 100 << "signal_VolumeMute";
        QTest::newRow("play") << 101 << "signal_Play";
        QTest::newRow("record") << 102 << "signal_Record";
        QTest::newRow("wish list") << 103 << "signal_AddToWishList";
        QTest::newRow("purchase") << 104 << "signal_PurchaseTrack";
        QTest::newRow("next track") << 105 << "signal_NextTrack";
        // The known ids run from 100 to 105. The numbers just outside on both sides must emit
        // nothing.
        QTest::newRow("unknown") << 106 << "";
        QTest::newRow("below the range") << 99 << "";
    }

    void aButtonClickEmitsTheSignalOfItsId()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        TaskBarWin taskBar;
        const QMetaObject* meta = taskBar.metaObject();
        // Starting at methodOffset() leaves out the signals inherited from QObject. The slot takes
        // no arguments, so signals of any signature can be connected to it.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                connect(&taskBar, method, this, metaObject()->method(metaObject()->indexOfSlot("noteSignal()")));
        }
        m_emitted.clear();
        // The id sits in the low word: play, 101, arrives as 0x18000065, and only 0x65 counts.
        QCOMPARE(taskBar.handleButtonClick((0x1800u << 16) | quintptr(id), 0), 0L);
        QCOMPARE(m_emitted, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

public slots:
    // Public because Qt Test runs private slots as tests. The sender lookup works only while a
    // signal is being delivered.
    void noteSignal()
    {
        const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
        m_emitted << QString::fromLatin1(signal.name());
    }

private:
    QStringList m_emitted;
};

VELMORA_TEST_MAIN(TestTaskBarWin)
#include "test_taskbarwin.moc"
