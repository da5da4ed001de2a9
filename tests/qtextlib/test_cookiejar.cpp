/*
 * Drives CookieJar through its accept and keep policies, its host lists, its delayed saves and its
 * cookies.ini file. Policies go in through the application's QSettings before a jar is opened,
 * while cookies and host lists live in a temporary folder renewed for each run. Many tests let a
 * jar go at the end of an inner block and then read the file or open a second jar on the same
 * folder, so the end of the block stands for a program exit. The last test sends cookies through a
 * network manager and a local server.
 */
#include "qtextlib/cookiejar.h"
#include "qtextlib/networkaccessmanager.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

#include <QFileInfo>
#include <QLockFile>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSettings>

using QT_EXT::CookieJar;
using namespace TestSupport;

namespace {

// The path is "/", so a cookie that names no path of its own is valid for the whole host.
QUrl site(const QString& host)
{
    return QUrl(QStringLiteral("http://%1/").arg(host));
}

QList<QNetworkCookie> cookies(const QByteArray& setCookie)
{
    return QNetworkCookie::parseCookies(setCookie);
}

// The leading "; " lets the result be appended to "name=value". The text format has whole seconds,
// so the expiry can come up to a second early.
QByteArray expiringIn(qint64 seconds)
{
    return "; expires=" + QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::RFC2822Date).toLatin1();
}

// QSettings objects on the same file share their values within a process, so a jar opened after
// this sees them without a sync. The group makes the keys "cookies/acceptCookies" and
// "cookies/keepCookiesUntil", as storedPolicy reads them.
void setPolicies(const QString& accept, const QString& keep)
{
    QSettings settings;
    settings.beginGroup("cookies");
    settings.setValue("acceptCookies", accept);
    settings.setValue("keepCookiesUntil", keep);
}

QString storedPolicy(const QString& key)
{
    return QSettings().value("cookies/" + key).toString();
}

// Every byte as "\xNN", which QSettings reads back byte for byte.
QByteArray iniEscaped(const QByteArray& bytes)
{
    QByteArray out;
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed. A value
    // below 16 gives one digit: 10 becomes "\xa", which the backslash of the next byte ends.
    for (const char c : bytes)
        out += "\\x" + QByteArray::number(static_cast<uchar>(c), 16);
    return out;
}

// The "cookies" value as QSettings stores a variant of the registered list
// type, with the list's own version number and entries.
void writeCookieFile(const QString& path, quint32 version, const QList<QByteArray>& entries)
{
    QByteArray variant;
    QDataStream stream(&variant, QIODevice::WriteOnly);
    // QSettings reads a variant back with this fixed stream version, so the bytes have to be laid
    // out the same way.
    stream.setVersion(QDataStream::Qt_4_0);
    const quint32 userType = 127;
    // The type number is followed by the type's name, then by the list's own content: version,
    // entry count and the entries, each a byte array with its length in front. An empty list is
    // written as count 0.
    stream << userType << "QList<QNetworkCookie>" << version << quint32(entries.size());
    for (const QByteArray& entry : entries)
        stream << entry;
    QFile file(path);
    // A failure here leaves this helper and not its caller: the test is marked as failed but runs
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\ncookies=@Variant(" + iniEscaped(variant) + ")\n");
}

// A missing file or key gives an empty list, so tests can poll this before the first save has
// happened.
QList<QNetworkCookie> storedCookies(const QString& path)
{
    return QSettings(path, QSettings::IniFormat).value("cookies").value<QList<QNetworkCookie>>();
}

QStringList names(const QList<QNetworkCookie>& list)
{
    QStringList out;
    for (const QNetworkCookie& cookie : list)
        out << QString::fromLatin1(cookie.name());
    // The jar's own order does not matter this way, but the lists compared with the result have to
    // be in sorted order.
    out.sort();
    return out;
}

} // namespace

class TestCookieJar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A default QSettings finds its file by these two names, so they have to be set before
        // init() first clears it.
        QCoreApplication::setOrganizationName("Ondrel");
        QCoreApplication::setApplicationName("Velmora");
    }

    // Runs before each test function and each data row, so no policy or cookie file passes from
    // one row to the next. Assigning the new folder deletes the one before, with its content.
    void init()
    {
        QSettings().clear();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void cookiesAreTakenByAcceptPolicyAndHostExceptions_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("listedHost");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("taken");
        QTest::newRow("always") << "AcceptAlways" << "" << "" << "example.test" << true;
        QTest::newRow("always, host blocked") << "AcceptAlways" << "block" << "example.test" << "example.test" << false;
        QTest::newRow("always, parent domain blocked")
            << "AcceptAlways" << "block" << "example.test" << "www.example.test" << true;
        QTest::newRow("only from visited sites") << "AcceptOnlyFromSitesNavigatedTo" << "" << "" << "example.test" << true;
        QTest::newRow("only from visited sites, host blocked")
            << "AcceptOnlyFromSitesNavigatedTo" << "block" << "example.test" << "example.test" << false;
        QTest::newRow("never") << "AcceptNever" << "" << "" << "example.test" << false;
        QTest::newRow("never, host allowed") << "AcceptNever" << "allow" << "example.test" << "example.test" << true;
        // Being on the session list is enough to get past AcceptNever, just as the allowed list
        // is.
        QTest::newRow("never, host allowed for the session")
            << "AcceptNever" << "session" << "example.test" << "example.test" << true;
        QTest::newRow("never, another host allowed") << "AcceptNever" << "allow" << "other.test" << "example.test" << false;
        QTest::newRow("never, parent domain allowed")
            << "AcceptNever" << "allow" << "example.test" << "www.example.test" << false;
    }

    void cookiesAreTakenByAcceptPolicyAndHostExceptions()
    {
        QFETCH(QString, policy);
        QFETCH(QString, list);
        QFETCH(QString, listedHost);
        QFETCH(QString, host);
        QFETCH(bool, taken);
        setPolicies(policy, "KeepUntilExpire");
        const auto jar = openJar();
        if (list == "block")
            jar->setBlockedCookies({"a.test", listedHost});
        else if (list == "allow")
            jar->setAllowedCookies({"z.test", listedHost});
        else if (list == "session")
            jar->setAllowForSessionCookies({listedHost});
        // Return value and jar content are checked separately: a refused cookie must be reported
        // as refused and also be absent.
        QCOMPARE(jar->setCookiesFromUrl(cookies("id=1" + expiringIn(3600)), site(host)), taken);
        QCOMPARE(jar->cookiesForUrl(site(host)).size(), taken ? 1 : 0);
    }

    void cookieDomainIsCheckedUnderEveryPolicy_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("domain");
        QTest::addColumn<bool>("taken");
        for (const QString policy : {"AcceptAlways", "AcceptOnlyFromSitesNavigatedTo", "AcceptNever"}) {
            QTest::addRow("%s, another site", qPrintable(policy))
                << policy << "www.example.test" << QByteArray("other.test") << false;
            // Sites of different owners are registered under co.uk, so a cookie for that domain
            // would reach them all.
            QTest::addRow("%s, public suffix", qPrintable(policy))
                << policy << "www.example.co.uk" << QByteArray("co.uk") << false;
            QTest::addRow("%s, own parent domain", qPrintable(policy))
                << policy << "www.example.test" << QByteArray("example.test") << true;
        }
    }

    // Under AcceptNever the sending host is on the allowed list.
    void cookieDomainIsCheckedUnderEveryPolicy()
    {
        QFETCH(QString, policy);
        QFETCH(QString, host);
        QFETCH(QByteArray, domain);
        QFETCH(bool, taken);
        setPolicies(policy, "KeepUntilExpire");
        const auto jar = openJar();
        jar->setAllowedCookies({host});
        QCOMPARE(jar->setCookiesFromUrl(cookies("id=1; domain=" + domain), site(host)), taken);
        QCOMPARE(jar->cookiesForUrl(site("www." + QString::fromLatin1(domain))).size(), taken ? 1 : 0);
    }

    void unknownPolicyNamesReadAsDefaultsAndAreRewritten()
    {
        setPolicies("AcceptSometimes", "KeepForever");
        {
            // The jar's life ends with this block, and the rewritten names are looked up after
            // that.
            const auto jar = openJar();
            QCOMPARE(jar->acceptPolicy(), CookieJar::AcceptOnlyFromSitesNavigatedTo);
            QCOMPARE(jar->keepPolicy(), CookieJar::KeepUntilExpire);
        }
        QCOMPARE(storedPolicy("acceptCookies"), QString("AcceptOnlyFromSitesNavigatedTo"));
        QCOMPARE(storedPolicy("keepCookiesUntil"), QString("KeepUntilExpire"));
    }

    void policiesSetOnTheJarAreStoredByName()
    {
        {
            const auto jar = openJar();
            jar->setAcceptPolicy(CookieJar::AcceptNever);
            jar->setKeepPolicy(CookieJar::KeepUntilTimeLimit);
        }
        QCOMPARE(storedPolicy("acceptCookies"), QString("AcceptNever"));
        QCOMPARE(storedPolicy("keepCookiesUntil"), QString("KeepUntilTimeLimit"));
    }

    void keepUntilTimeLimitCapsExpiryAtNinetyDays_data()
    {
        QTest::addColumn<QString>("keep");
        QTest::addColumn<int>("expiresInDays"); // 0: session cookie
        QTest::addColumn<int>("keptDays");
        // 365 days are cut to 90, while the 10 days of the next row lie below the limit and stay
        // as they are.
        QTest::newRow("time limit, a year") << "KeepUntilTimeLimit" << 365 << 90;
        QTest::newRow("time limit, ten days") << "KeepUntilTimeLimit" << 10 << 10;
        QTest::newRow("time limit, session cookie") << "KeepUntilTimeLimit" << 0 << 0;
        QTest::newRow("until expiry, a year") << "KeepUntilExpire" << 365 << 365;
    }

    void keepUntilTimeLimitCapsExpiryAtNinetyDays()
    {
        QFETCH(QString, keep);
        QFETCH(int, expiresInDays);
        QFETCH(int, keptDays);
        setPolicies("AcceptAlways", keep);
        const auto jar = openJar();
        // Zero days leave the expires attribute out altogether, which is what makes a session
        // cookie.
        const QByteArray expiry = expiresInDays ? expiringIn(qint64(expiresInDays) * 86400) : QByteArray();
        QVERIFY(jar->setCookiesFromUrl(cookies("id=1" + expiry), site("example.test")));
        const QList<QNetworkCookie> kept = jar->cookiesForUrl(site("example.test"));
        QCOMPARE(kept.size(), 1);
        // The time limit must not give an expiry date to a cookie that came without one. Such a
        // cookie has no date to compare, so the row ends here.
        if (keptDays == 0) {
            QVERIFY(kept.first().isSessionCookie());
            return;
        }
        const qint64 expected = QDateTime::currentDateTime().addDays(keptDays).toSecsSinceEpoch();
        // The two minutes allow for the time that passes between building the cookie and this
        // line. They are tiny beside the gap between 90 and 365 days.
        QVERIFY(qAbs(kept.first().expirationDate().toSecsSinceEpoch() - expected) < 120);
    }

    void persistentCookiesSurviveARestartSessionAndExpiredOnesDoNot()
    {
        setPolicies("AcceptAlways", "KeepUntilExpire");
        {
            const auto jar = openJar();
            QVERIFY(jar->setCookiesFromUrl(cookies("kept=1" + expiringIn(3600)), site("example.test")));
            QVERIFY(jar->setCookiesFromUrl(cookies("session=1"), site("example.test")));
            QVERIFY(jar->setCookiesFromUrl(cookies("short=1" + expiringIn(1)), site("example.test")));
            // Waits until the one-second cookie has run out while the jar is still alive, so that
            // it is an expired cookie when the jar goes.
            QTRY_VERIFY_WITH_TIMEOUT(!names(jar->cookiesForUrl(site("example.test"))).contains("short"), 10000);
        }
        // The file itself is checked first: session and expired cookies must be left out on
        // writing, not just passed over by the next jar on reading.
        QCOMPARE(names(storedCookies(m_folder->filePath("cookies.ini"))), QStringList{"kept"});
        const auto jar = openJar();
        QCOMPARE(names(jar->cookiesForUrl(site("example.test"))), QStringList{"kept"});
    }

    // The last save ran long before the jar goes, so nothing is pending then.
    void keepUntilExitLeavesNoCookiesBehind()
    {
        setPolicies("AcceptAlways", "KeepUntilExit");
        const QString file = m_folder->filePath("cookies.ini");
        {
            const auto jar = openJar();
            QVERIFY(jar->setCookiesFromUrl(cookies("id=1" + expiringIn(3600)), site("example.test")));
            // Proves that the cookie does reach the file while the jar lives. Without this the
            // empty file afterwards could simply mean that nothing had been saved.
            QTRY_COMPARE_WITH_TIMEOUT(storedCookies(file).size(), 1, 20000);
        }
        QVERIFY(storedCookies(file).isEmpty());
        // Puts an entry into the file by hand after the first jar is gone. The jar opened next
        // under KeepUntilExit has to come up without it.
        writeCookieFile(file, 23, {"id=1" + expiringIn(3600)});
        const auto jar = openJar();
        QVERIFY(jar->cookiesForUrl(site("example.test")).isEmpty());
    }

    void burstOfChangesIsSavedOnce()
    {
        setPolicies("AcceptAlways", "KeepUntilExpire");
        const QString file = m_folder->filePath("cookies.ini");
        const auto jar = openJar();
        QSignalSpy changed(jar.get(), &CookieJar::cookiesChanged);
        // Ten cookies and one host list change follow each other without a return to the event
        // loop, so they form one burst.
        for (int i = 0; i < 10; ++i)
            QVERIFY(jar->setCookiesFromUrl(cookies("c" + QByteArray::number(i) + "=1" + expiringIn(3600)),
                                          site("example.test")));
        jar->setBlockedCookies({"blocked.test"});
        // One signal stands for the eleven changes so far, and the file must still hold nothing.
        QCOMPARE(changed.size(), 1);
        QVERIFY(storedCookies(file).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedCookies(file).size(), 10, 20000);
        // The save itself must not signal a change.
        QCOMPARE(changed.size(), 1);
        // Host lists share the file with the cookies, so the same save has to carry both.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("Exceptions/block").toStringList(),
                 QStringList{"blocked.test"});
        QVERIFY(jar->setCookiesFromUrl(cookies("late=1" + expiringIn(3600)), site("example.test")));
        // After a save the next change signals again. The signal thus marks the step from saved to
        // unsaved, and a listener cannot count cookies with it.
        QCOMPARE(changed.size(), 2);
    }

    // QSettings waits for the file's lock before it writes: a save that
    // waits on the disk so must leave the jar's thread to its events.
    void aSaveThatWaitsForTheFileLeavesTheJarsThreadRunning()
    {
        setPolicies("AcceptAlways", "KeepUntilExpire");
        const QString file = m_folder->filePath("cookies.ini");
        const auto jar = openJar();
        // This has to be the name QSettings gives its own lock file, or the save would not wait at
        // all.
        QLockFile held(file + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(jar->setCookiesFromUrl(cookies("id=1" + expiringIn(3600)), site("example.test")));
        // The save makes the file empty before it waits for the lock.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 20000);
        // The wait above ran on the jar's own thread and saw the file while it was still empty. A
        // save that blocked this thread could not have got there, as the lock is released by the
        // next line of the same thread.
        QCOMPARE(QFileInfo(file).size(), 0);
        held.unlock();
        // With the lock free, the waiting save has to finish by itself, without another change to
        // the jar.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 20000);
        QCOMPARE(storedCookies(file).size(), 1);
    }

    void storedCookieListIsReadByItsVersion_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("version 23") << 23u << QStringList{"a", "b"};
        // A list of another version is dropped as a whole, although its entries have the same form
        // here.
        QTest::newRow("version 22") << 22u << QStringList();
    }

    // An entry that is no cookie is skipped; whatever was read, the next
    // save writes the current version.
    void storedCookieListIsReadByItsVersion()
    {
        QFETCH(quint32, version);
        QFETCH(QStringList, read);
        setPolicies("AcceptAlways", "KeepUntilExpire");
        const QString file = m_folder->filePath("cookies.ini");
        // Entries read from a file have no URL to fill in a missing domain or path, so they name
        // both. The broken entry sits in the middle to show that reading goes on to "b" after it.
        writeCookieFile(file, version,
                        {"a=1; domain=example.test; path=/" + expiringIn(3600), "",
                         "b=2; domain=example.test; path=/" + expiringIn(3600)});
        {
            const auto jar = openJar();
            QCOMPARE(names(jar->cookiesForUrl(site("example.test"))), read);
            QVERIFY(jar->setCookiesFromUrl(cookies("new=1" + expiringIn(3600)), site("example.test")));
        }
        const auto jar = openJar();
        // For version 22 "new" is the sole cookie. Reading it back shows that the file was
        // replaced by one in the current version, and for version 23 that "a" and "b" were carried
        // over.
        QCOMPARE(names(jar->cookiesForUrl(site("example.test"))), QStringList(read) << "new");
    }

    void hostListsAreKeptSortedAcrossRestarts()
    {
        {
            const auto jar = openJar();
            jar->setBlockedCookies({"b.test", "a.test"});
            jar->setAllowedCookies({"d.test", "c.test"});
            jar->setAllowForSessionCookies({"f.test", "e.test"});
            // Sorting is expected in the live jar as soon as the list is set, not just after it
            // has been loaded again.
            QCOMPARE(jar->blockedCookies(), (QStringList{"a.test", "b.test"}));
        }
        const auto jar = openJar();
        QCOMPARE(jar->blockedCookies(), (QStringList{"a.test", "b.test"}));
        QCOMPARE(jar->allowedCookies(), (QStringList{"c.test", "d.test"}));
        QCOMPARE(jar->allowForSessionCookies(), (QStringList{"e.test", "f.test"}));
    }

    void cookieFileIsOwnerOnly()
    {
        const QString file = m_folder->filePath("cookies.ini");
        writeCookieFile(file, 23, {});
        // The file exists with wider rights before the jar opens it, so the test covers tightening
        // an old file and not merely creating a new one.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        {
            const auto jar = openJar();
            jar->setCookiesFromUrl(cookies("id=1" + expiringIn(3600)), site("example.test"));
        }
        const QFile::Permissions groupAndOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The mask drops the owner's bits. The rights set above would leave the two read bits for
        // group and others, and the comparison wants none left.
        QCOMPARE(QFile::permissions(file) & groupAndOthers, QFile::Permissions());
        QCOMPARE(storedCookies(file).size(), 1);
    }

    void cookieValuesAreNeverLogged()
    {
        setPolicies("AcceptAlways", "KeepUntilExpire");
        // The escape ends before the s, which is no hex digit, so the entry is the byte 1 followed
        // by readable text.
        writeCookieFile(m_folder->filePath("cookies.ini"), 23, {"\x01secretStored"});
        LogCapture capture;
        {
            const auto jar = openJar();
            jar->setCookiesFromUrl(cookies("sid=secretValue"), site("example.test"));
        }
        const QString log = capture.text();
        // These two checks show that both the received cookie and the broken entry were logged.
        // Without them an empty log would pass the check for "secret".
        QVERIFY2(log.contains("sid"), qPrintable(log));
        QVERIFY2(log.contains("Unable to parse saved cookie"), qPrintable(log));
        QVERIFY2(!log.contains("secret"), qPrintable(log));
    }

    void aCookieFileThatCannotBeWrittenIsReportedOnce()
    {
        setPolicies("AcceptAlways", "KeepUntilExpire");
        LogCapture capture;
        {
            const UnwritableFolder unwritable(m_folder->path());
            // Two jars in a row fail to write the same file. One report is expected for both, so
            // "once" holds across jars and not per jar.
            for (const QByteArray& cookie : {QByteArray("a=1"), QByteArray("b=1")}) {
                const auto jar = openJar();
                QVERIFY(jar->setCookiesFromUrl(cookies(cookie + expiringIn(3600)), site("example.test")));
            }
        }
        // Read after both blocks have ended, so reports from saves made as a jar goes are counted
        // too. The filter below keeps reports on other settings files out.
        const QStringList reports = capture.linesStartingWith("Settings::finishIniWrite cannot write");
        QCOMPARE(reports.filter("cookies.ini").size(), 1);
    }

    void folderThatCannotBeCreatedKeepsCookiesInMemory()
    {
        // A plain file where a parent folder is needed makes "file/sub" impossible to create,
        // whatever rights the user has.
        QFile blocker(m_folder->filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        CookieJar jar(nullptr, QWebSettings::globalSettings(), m_folder->filePath("file/sub"));
        // An empty file name is how the jar shows that it has nowhere to save, while cookies still
        // work for as long as it lives.
        QVERIFY(jar.cookieFile().isEmpty());
        QVERIFY(jar.setCookiesFromUrl(cookies("id=1"), site("example.test")));
        QCOMPARE(jar.cookiesForUrl(site("example.test")).size(), 1);
    }

    void emptyFolderMeansTheApplicationDataFolder()
    {
        CookieJar jar(nullptr, QWebSettings::globalSettings(), QString());
        QCOMPARE(jar.cookieFile(),
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/cookies.ini");
    }

    void serverCookiesGoBackOnTheNextRequest_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("only from visited sites") << "AcceptOnlyFromSitesNavigatedTo" << QByteArray("sid=abc");
        QTest::newRow("never") << "AcceptNever" << QByteArray();
    }

    void serverCookiesGoBackOnTheNextRequest()
    {
        QFETCH(QString, policy);
        QFETCH(QByteArray, sent);
        setPolicies(policy, "KeepUntilExpire");
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute login = HttpRoute::text("welcome");
        addHeader(login.headers, "Set-Cookie", "sid=abc; Path=/");
        server.route("/login", login);
        server.route("/page", HttpRoute::text("page"));
        QT_EXT::NetworkAccessManager manager;
        // The manager takes ownership of the jar, so nothing here deletes it.
        manager.setCookieJar(new CookieJar(nullptr, QWebSettings::globalSettings(), m_folder->path()));
        // The order matters: /login hands out the cookie and /page is the request that has to
        // bring it back.
        for (const char* path : {"/login", "/page"}) {
            QNetworkReply* reply = manager.get(QNetworkRequest(server.url(path)));
            // The reply finishes from the event loop, which does not run before wait(), so a spy
            // created after get() still catches the signal.
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(10000));
            reply->deleteLater();
        }
        // The last request is the one for /page. Under AcceptNever it must come without the
        // cookie.
        QCOMPARE(server.lastRequest().header("Cookie"), sent);
    }

private:
    // Jars opened in one test share the folder, which is how a second one stands for a restart.
    // The tests let the first jar go before they open the next.
    std::unique_ptr<CookieJar> openJar() const
    {
        return std::make_unique<CookieJar>(nullptr, QWebSettings::globalSettings(), m_folder->path());
    }

    // Set anew by init(). Jars are locals of the tests, so they are gone before their folder is.
    std::unique_ptr<QTemporaryDir> m_folder;
};

VELMORA_TEST_MAIN(TestCookieJar)
#include "test_cookiejar.moc"
