/*
 * Walks jump lists through their calls and compares the warnings they log with the expected ones.
 * The order is SetAppID, then InitList, then CommitList, and the destructor may commit what is
 * left open. Since the destructor may log as well, the tests capture the log around the list's
 * whole life or at least its end.
 */
#include "platform/win/jumplist.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"

#include <memory>

namespace {

const QString kAppId = QStringLiteral("com.ondrel.velmora");
const QString kSetAfterBegin =
    QStringLiteral("Jump list has been initialized, therefore AppID setting has no effect.");
const QString kDestroyedUncommitted =
    QStringLiteral("Jump list is being destroyed without a call on JumpList::CommitList.");

} // namespace

class TestJumpList : public QObject
{
    Q_OBJECT
private slots:
    void commitNeedsAnAppId_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<bool>("committed");
        QTest::newRow("no app id") << QString() << false;
        QTest::newRow("the program's id") << kAppId << true;
    }

    void commitNeedsAnAppId()
    {
        QFETCH(QString, appId);
        QFETCH(bool, committed);
        // The capture outlives the inner block, so lines written by the list's destructor are in
        // it when they are compared.
        TestSupport::LogCapture log;
        {
            Win::JumpList list(true);
            list.SetAppID(appId);
            QCOMPARE(list.CommitList(), committed);
        }
        QCOMPARE(log.lines(), QStringList());
    }

    void diagnosticsOfMisuse_data()
    {
        QTest::addColumn<bool>("setIdAfterBegin");
        QTest::addColumn<bool>("autoCommit");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("lines");
        // Auto-commit is on here, so the destruction adds no second line to the one expected.
        QTest::newRow("app id set after the begin") << true << true << false << QStringList{kSetAfterBegin};
        QTest::newRow("destroyed uncommitted, no auto-commit")
            << false << false << false << QStringList{kDestroyedUncommitted};
        QTest::newRow("destroyed uncommitted, auto-commit") << false << true << false << QStringList();
        QTest::newRow("destroyed after a commit") << false << false << true << QStringList();
    }

    void diagnosticsOfMisuse()
    {
        QFETCH(bool, setIdAfterBegin);
        QFETCH(bool, autoCommit);
        QFETCH(bool, commit);
        QFETCH(QStringList, lines);
        TestSupport::LogCapture log;
        {
            // Destroyed at the end of this block, with or without a commit before.
            Win::JumpList list(autoCommit);
            list.SetAppID(kAppId);
            QVERIFY(list.InitList());
            if (setIdAfterBegin)
                list.SetAppID(kAppId);
            if (commit)
                QVERIFY(list.CommitList());
        }
        QCOMPARE(log.lines(), lines);
    }

    void autoCommitCommitsOnce()
    {
        auto list = std::make_unique<Win::JumpList>(true);
        list->SetAppID(kAppId);
        QVERIFY(list->CommitList());
        // Begins a second list after the commit, which leaves it open at the destruction.
        QVERIFY(list->InitList());
        TestSupport::LogCapture log;
        list.reset();
        // Auto-commit was asked for, yet the warning is expected: it does not cover a list begun
        // again after a commit.
        QCOMPARE(log.lines(), QStringList{kDestroyedUncommitted});
    }
};

VELMORA_TEST_MAIN(TestJumpList)
#include "test_jumplist.moc"
