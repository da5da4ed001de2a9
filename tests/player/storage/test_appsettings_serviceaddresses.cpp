/*
 * Writes one address per row of a shared table into the shared ini file, then starts the settings
 * and asks for each address through the getter that the program's clients use. Rows with another
 * scheme must give the built-in address and leave a log line; the others must come back usable and
 * without one. The order in initTestCase matters: folder, file, log capture and then the first
 * settings() call, because some addresses are read once at the start.
 */
#include "player/storage/serviceaddresses.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/logcapture.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <functional>
#include <memory>

using namespace StorageTest;

// QTest keeps test data as QVariant, so the function type has to be declared before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(std::function<QString()>)

namespace {

// The closing slashes start a JavaScript comment, so a path that the program appends would not
// break the script.
const QString kScript = QStringLiteral("javascript:alert(document.cookie)//");

// The address each key gives the program, read as its clients read it.
struct AddressCase
{
    const char* row;
    QString key;
    QString value;
    // A function rather than a string, because initTestCase builds the table before the ini file
    // is written. The address is read when the row runs.
    std::function<QString()> address;
    QString expected;
};

QList<AddressCase> addressCases()
{
    return {
        {"a script as the web site", QStringLiteral("Services/WebSite"), kScript,
         [] { return settings().helpPageUrl(); }, QStringLiteral("https://www.ondrel.com/velmora/help/Velmora.html")},
        {"a file as the directory", QStringLiteral("Services/Directory"), QStringLiteral("file:///etc/"),
         [] { return AppSettings::directoryBaseUrl(); }, QStringLiteral("http://") + kDirectoryHost + QLatin1Char('/')},
        {"a script as the backup service", QStringLiteral("Services/Backup"), kScript,
         [] { return settings().backupUrl(); }, QStringLiteral("http://") + kBackupHost},
        {"a page as the tune-in host", QStringLiteral("Services/ShoutcastTuneIn"),
         QStringLiteral("data:text/html,<script>x()</script>"), [] { return settings().shoutcastTuneInUrl(); },
         kShoutcastBaseUrl},
        {"a script as the Google page's search", QStringLiteral("Services/AllInOneSearch"), kScript,
         [] { return settings().allInOneSearchUrl(); }, kAllInOneSearchUrl},
        {"a file as the encyclopedia", QStringLiteral("Services/Encyclopedia"), QStringLiteral("file:///%1"),
         [] { return settings().encyclopediaUrl(QStringLiteral("en")); }, QStringLiteral("https://en.wikipedia.org")},
        {"an https address", QStringLiteral("Services/TuneIn"), QStringLiteral("https://127.0.0.1:1/tunein"),
         [] { return settings().tuneInSiteUrl(); }, QStringLiteral("https://127.0.0.1:1/tunein")},
        {"an http address", QStringLiteral("Services/LikeService"), QStringLiteral("HTTP://127.0.0.1:2/like"),
         [] { return settings().likeServiceUrl(); }, QStringLiteral("HTTP://127.0.0.1:2/like")},
        {"a bare host", QStringLiteral("Services/LastFMHandshake"), QStringLiteral("127.0.0.1:3"),
         [] { return settings().lastFMHandshakeUrl(); }, QStringLiteral("http://127.0.0.1:3")},
        {"an address that does not read", QStringLiteral("Services/PlaceSearch"), QStringLiteral("http://[127.0.0.1"),
         [] { return settings().placeSearchUrl(); }, QStringLiteral("http://[127.0.0.1")},
    };
}

} // namespace

// Every address of [Services] is an http or https one before the program
// uses it (a bare host takes "http://"): another scheme (a script, a file, a page of data) gives way to
// the built-in address, with a log line; the keys and names beside them
// are no addresses and stay as they are.
class TestAppSettingsServiceAddresses : public QObject
{
    Q_OBJECT
private slots:
    // The web site and the directory are read once, at the start.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
        for (const AddressCase& address : addressCases())
            writeIniBeforeStart(sharedFile(), address.key, address.value);
        writeIniBeforeStart(sharedFile(), QStringLiteral("Services/EchoNestKey"), QStringLiteral("OWNKEY"));
        // The capture starts ahead of the first settings() call, so that lines logged while the
        // settings start are caught too.
        m_log = std::make_unique<TestSupport::LogCapture>();
        QVERIFY(settings().isPortable());
    }

    void onlyWebAddressesAreUsed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::function<QString()>>("address");
        QTest::addColumn<QString>("expected");
        for (const AddressCase& address : addressCases())
            QTest::newRow(address.row) << address.key << address.address << address.expected;
    }

    void onlyWebAddressesAreUsed()
    {
        QFETCH(QString, key);
        QFETCH(std::function<QString()>, address);
        QFETCH(QString, expected);
        QCOMPARE(address(), expected);
        const bool refused = !expected.contains(QLatin1String("127.0.0.1"));
        // Checks both directions: a refused key must be named in the log, and an accepted one must
        // not be.
        QCOMPARE(m_log->text().contains(QStringLiteral("Ignored \"%1\"").arg(key)), refused);
    }

    void aKeyIsNoAddress() { QCOMPARE(settings().echoNestKey(), QStringLiteral("OWNKEY")); }

    void cleanupTestCase() { m_log.reset(); }

private:
    std::unique_ptr<TestSupport::LogCapture> m_log;
};

VELMORA_TEST_MAIN(TestAppSettingsServiceAddresses)
#include "test_appsettings_serviceaddresses.moc"
