#include "platform/win/copydatasink.h"
#include "platform/win/windowmessages.h"
#include "tests/support/testmain.h"

#include <thread>

using Win::CopyData;
using Win::CopyDataSink;

namespace {

CopyData textRecord(quintptr dwData, const QString& text)
{
    CopyData record;
    record.dwData = dwData;
    record.data = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    return record;
}

} // namespace

class TestWindowMessages : public QObject
{
    Q_OBJECT
private slots:
    void aWindowExistsWhileItsSinkLives()
    {
        Win::WindowHandle handle = 0;
        {
            CopyDataSink sink(QStringLiteral("SomeWindowClass"));
            handle = Win::findWindow(QStringLiteral("SomeWindowClass"));
            QCOMPARE(handle, sink.handle());
            QVERIFY(Win::isWindow(handle));
            QCOMPARE(Win::findWindow(QStringLiteral("somewindowclass")), Win::WindowHandle(0));
        }
        QVERIFY(!Win::isWindow(handle));
        QCOMPARE(Win::findWindow(QStringLiteral("SomeWindowClass")), Win::WindowHandle(0));
        QVERIFY(!Win::sendCopyData(handle, textRecord(1, "late")));
    }

    void theFirstWindowOfAClassIsFound()
    {
        CopyDataSink first(QStringLiteral("Twice"));
        CopyDataSink second(QStringLiteral("Twice"));
        QCOMPARE(Win::findWindow(QStringLiteral("Twice")), first.handle());
    }

    void recordsArriveWholeAndInOrder()
    {
        CopyDataSink sink(QStringLiteral("Receiver"));
        const Win::WindowHandle window = Win::findWindow(QStringLiteral("Receiver"));
        QVERIFY(Win::sendCopyData(window, textRecord(0x547, QStringLiteral("one \\0 two"))));
        std::thread other([window] { Win::sendCopyData(window, textRecord(7, QStringLiteral("Grüße"))); });
        other.join();
        const QList<CopyData> received = sink.received();
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(0).dwData, quintptr(0x547));
        QCOMPARE(received.at(0).data.size(), (10 + 1) * 2);
        QCOMPARE(received.at(1).dwData, quintptr(7));
        QCOMPARE(sink.lastText(), QStringLiteral("Grüße"));
    }

    void aRecordWithoutItsTerminatorIsReadToItsEnd()
    {
        CopyDataSink sink(QStringLiteral("Receiver"));
        CopyData record;
        record.data = QByteArray("a\0b\0", 4);
        QVERIFY(Win::sendCopyData(sink.handle(), record));
        QCOMPARE(sink.lastText(), QStringLiteral("ab"));
    }

    void aCloseReachesOnlyAWindowThatExists()
    {
        Win::WindowHandle handle = 0;
        {
            CopyDataSink sink(QStringLiteral("Closable"));
            handle = sink.handle();
            QVERIFY(Win::sendClose(handle));
            QVERIFY(Win::sendClose(handle));
            QCOMPARE(sink.closeCount(), 2);
            QVERIFY(sink.received().isEmpty());
        }
        QVERIFY(!Win::sendClose(handle));
    }
};

VELMORA_TEST_MAIN(TestWindowMessages)
#include "test_windowmessages.moc"
