#include "player/mainwindow/saffrel.h"
#include "tests/support/companionserver.h"
#include "tests/support/testmain.h"

using TestSupport::CompanionServer;

class TestSaffrelCompanions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora")); }

    void theFirstTagJobOfALinkFollowsTheHandshake()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.sendTagJob(QStringLiteral("{\"File\":\"a.mp3\"}"));
        window.sendTagJob(QStringLiteral("{\"File\":\"b.mp3\"}"));
        QVERIFY(tagWriter.waitForMessages(3));
        QTest::qWait(200);
        QCOMPARE(tagWriter.messages(), QStringList({"2|LumasetServer", "4|{\"File\":\"a.mp3\"}",
                                                    "4|{\"File\":\"b.mp3\"}"}));
    }

    void aCommandWithoutStartNeedsALink()
    {
        CompanionServer tagWriter(QStringLiteral("Lumaset"));
        Saffrel window;
        window.connectTagsServer(1, QString(), false);
        QTest::qWait(300);
        QVERIFY(tagWriter.messages().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSaffrelCompanions)
#include "test_saffrel_companions.moc"
