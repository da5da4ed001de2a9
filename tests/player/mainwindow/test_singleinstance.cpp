#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using namespace VelmoraLog;

// Two real copies of the program under one home.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void plainSecondStartEndsAndShowsTheHiddenFirst()
    {
        VelmoraProcess first({"/scheduled"});
        QVERIFY(first.waitForOutput(kStartedHidden));

        VelmoraProcess second({});
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY(second.output().contains(kHandedOver));
        QVERIFY(first.waitForOutput(kRestored));
        QCOMPARE(first.terminate(), 0);
    }

    void scheduledSecondStartLeavesTheFirstHidden()
    {
        VelmoraProcess first({"/SCHEDULED"});
        QVERIFY(first.waitForOutput(kStartedHidden));
        QVERIFY(!first.output().contains(kShown));

        VelmoraProcess second({"/scheduled"});
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY(first.waitForOutput(kMessage + " \"scheduled\""));
        QTest::qWait(300);
        QVERIFY(!first.output().contains(kRestored));
        QCOMPARE(first.terminate(), 0);
    }

    // The id is the program file, so a copy elsewhere starts as an instance
    // of its own; its start-up announces it to the first, which tells it
    // to go, and it ends half a second later while the first runs on.
    void copyOfTheProgramElsewhereStartsAndThenGivesWay()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath("velmora");
        QVERIFY(QFile::copy(VELMORA_PROGRAM, copy));

        VelmoraProcess first({});
        QVERIFY(first.waitForOutput(QStringLiteral("Saffrel::notifyOtherCopy 1")));
        VelmoraProcess second({}, copy);
        QVERIFY(second.waitForOutput(kShown));
        QVERIFY(second.waitForOutput(QStringLiteral("Saffrel::receiveCopyData 2")));
        QCOMPARE(second.waitForExit(), 0);
        QVERIFY(first.waitForOutput(QStringLiteral("Saffrel::receiveCopyData 1")));
        QVERIFY(!first.output().contains(kMessage));
        QVERIFY(first.isRunning());
        QCOMPARE(first.terminate(), 0);
    }
};

VELMORA_TEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
