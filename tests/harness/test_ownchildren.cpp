#include "tests/support/processstat.h"
#include "tests/support/testmain.h"

#include <QProcess>

#include <csignal>

namespace {

bool isRunning(qint64 processId)
{
    const QByteArray state = TestSupport::processStatFields(processId).value(0);
    return !state.isEmpty() && state != "Z";
}

} // namespace

class TestOwnChildren : public QObject
{
    Q_OBJECT
private slots:
    // A program started detached (as the window starts a companion) is
    // ended with the test, a shell's own child too, however the shell was
    // left waiting on it.
    void aDetachedProgramDoesNotOutliveItsOwner_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("ends on a signal") << "exec sleep 600";
        QTest::newRow("ignores the polite signal") << "trap '' TERM; sleep 600; sleep 600";
    }

    void aDetachedProgramDoesNotOutliveItsOwner()
    {
        QFETCH(QString, script);
        qint64 processId = 0;
        {
            TestSupport::OwnChildren children;
            QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QString(),
                                            &processId));
            QVERIFY(isRunning(processId));
        }
        QVERIFY(!isRunning(processId));
    }
};

VELMORA_TEST_MAIN(TestOwnChildren)
#include "test_ownchildren.moc"
