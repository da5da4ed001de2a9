#include "bassqt/digesthelpers.h"
#include "player/storage/lastfmpasswordstore.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/privatedbus.h"
#include "tests/support/testmain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>

using namespace StorageTest;

namespace {

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");
const QString kPasswordService = QStringLiteral("Velmora Last.fm");

// A keyring daemon of the test on a private session bus, unlocked with a
// throw-away password; its keyring lives in the test's home.
class PasswordStoreKeyring
{
public:
    ~PasswordStoreKeyring()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
    }

    // Empty when the keyring runs, else why it does not.
    QString start()
    {
        if (!m_bus.start())
            return QStringLiteral("dbus-daemon did not start");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!m_daemon.waitForStarted(3000))
            return QStringLiteral("gnome-keyring-daemon did not start");
        m_daemon.write("keyring of the test");
        m_daemon.closeWriteChannel();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toLocal8Bit());
        return QString();
    }

    bool answers() const
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("keyring-test"));
        return bus.isConnected() && bus.interface()->isServiceRegistered(kSecretServiceName);
    }

private:
    TestSupport::PrivateDBus m_bus;
    QProcess m_daemon;
};

// What another run of the program reads from the store.
QString digestOfNextRun(const QString& userName)
{
    LastFMPasswordStore store(kPasswordService);
    QSignalSpy loaded(&store, &LastFMPasswordStore::loaded);
    store.digest(userName);
    if (!loaded.wait(10000))
        return QStringLiteral("<no answer>");
    return store.digest(userName);
}

} // namespace

class TestLastFMPasswordStore : public QObject
{
    Q_OBJECT

    PasswordStoreKeyring m_keyring;

private slots:
    void initTestCase()
    {
        const QString failure = m_keyring.start();
        if (!failure.isEmpty())
            QSKIP(qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(m_keyring.answers(), 10000);
        TestSupport::TempHome::setProgramFolder(portableProgramFolder());
    }

    void init() { removeFile(settings().settingsFilePath()); }

    void digestIsKeptForTheNextRun()
    {
        QSignalSpy stored(&settings().lastFMPasswords(), &LastFMPasswordStore::stored);
        settings().SetLastFMLogin(QStringLiteral("bob"), QStringLiteral("secret"));
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 1, 10000);
        QCOMPARE(stored.first(), (QVariantList{"bob", true}));
        QCOMPARE(iniKeys(settings().settingsFilePath()), QStringList{"LastFM_Username"});
        QCOMPARE(digestOfNextRun(QStringLiteral("bob")), md5HexUtf8(QStringLiteral("secret")));
        QCOMPARE(digestOfNextRun(QStringLiteral("ann")), QString());
    }

    void passwordOfAnOlderFileMovesToTheStore()
    {
        QSignalSpy stored(&settings().lastFMPasswords(), &LastFMPasswordStore::stored);
        writeIni(settings().settingsFilePath(), "LastFM_Username", "carol");
        writeIni(settings().settingsFilePath(), "LastFM_Password", "plain");
        QString user;
        QString password;
        settings().GetLastFMLogin(user, password);
        QCOMPARE(password, md5HexUtf8(QStringLiteral("plain")));
        QCOMPARE(iniKeys(settings().settingsFilePath()), QStringList{"LastFM_Username"});
        QTRY_VERIFY_WITH_TIMEOUT(stored.contains(QVariantList{"carol", true}), 10000);
        QCOMPARE(digestOfNextRun(QStringLiteral("carol")), password);
    }

    void anotherUserOrNoPasswordDropsTheDigest()
    {
        QSignalSpy stored(&settings().lastFMPasswords(), &LastFMPasswordStore::stored);
        settings().SetLastFMLogin(QStringLiteral("dave"), QStringLiteral("one"));
        settings().SetLastFMLogin(QStringLiteral("erin"), QStringLiteral("two"));
        settings().SetLastFMLogin(QStringLiteral("erin"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 4, 10000);
        for (const QList<QVariant>& row : stored)
            QVERIFY(row.at(1).toBool());
        QCOMPARE(digestOfNextRun(QStringLiteral("dave")), QString());
        QCOMPARE(digestOfNextRun(QStringLiteral("erin")), QString());
    }

    void aReadDoesNotUndoALaterStore()
    {
        LastFMPasswordStore store(kPasswordService);
        QSignalSpy stored(&store, &LastFMPasswordStore::stored);
        store.store(QStringLiteral("frank"), QStringLiteral("old"));
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 1, 10000);
        LastFMPasswordStore other(kPasswordService);
        QSignalSpy otherLoaded(&other, &LastFMPasswordStore::loaded);
        other.digest(QStringLiteral("frank"));
        other.store(QStringLiteral("frank"), QStringLiteral("new"));
        QTRY_COMPARE_WITH_TIMEOUT(otherLoaded.count(), 1, 10000);
        QCOMPARE(other.digest(QStringLiteral("frank")), QStringLiteral("new"));
    }
};

VELMORA_TEST_MAIN(TestLastFMPasswordStore)
#include "test_lastfmpasswordstore.moc"
