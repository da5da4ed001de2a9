/*
 * Holds the web cookies, decides by host which sites may set them and keeps them in an INI file.
 * The file is read on first use through ensureLoaded, and changes go through scheduleSave, which
 * gathers them for one delayed write. The save copies the jar's state into a snapshot on the GUI
 * thread and hands it to m_writer, so disk work does not touch the jar itself. m_loaded guards
 * against writing a jar that was not read, and m_savePending marks a change still to be written.
 */
#include "qtextlib/cookiejar.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/settings.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Written ahead of the list; a list stored under another number reads as empty.
constexpr quint32 kCookieStreamVersion = 23;

} // namespace

// The order is version, count, then one raw cookie per entry; the reading operator depends on it.
QDataStream& operator<<(QDataStream& stream, const QList<QNetworkCookie>& cookies)
{
    stream << kCookieStreamVersion << quint32(cookies.size());
    for (const QNetworkCookie& cookie : cookies)
        stream << cookie.toRawForm(QNetworkCookie::Full);
    return stream;
}

// A stored entry may be cut short or foreign: it is skipped, and only its
// size is logged, since the bytes hold the cookie's value.
QDataStream& operator>>(QDataStream& stream, QList<QNetworkCookie>& cookies)
{
    cookies.clear();
    quint32 version = 0;
    stream >> version;
    if (version != kCookieStreamVersion)
        return stream;
    quint32 count = 0;
    stream >> count;
    // The stored count is not relied on alone: a count of 5 with data for 2 entries stops at the
    // end of the data.
    for (quint32 i = 0; i < count && !stream.atEnd(); ++i) {
        QByteArray raw;
        stream >> raw;
        const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(raw);
        if (parsed.isEmpty() && !raw.isEmpty())
            qCWarning(QT_EXT::lcNetwork) << "CookieJar: Unable to parse saved cookie of" << raw.size() << "bytes";
        cookies += parsed;
    }
    return stream;
}

namespace QT_EXT {

namespace {

const QString kCookieFileName = QStringLiteral("cookies.ini");
const QString kCookiesKey = QStringLiteral("cookies");
const QString kExceptionsGroup = QStringLiteral("Exceptions");
const QString kBlockKey = QStringLiteral("block");
const QString kAllowKey = QStringLiteral("allow");
const QString kAllowForSessionKey = QStringLiteral("allowForSession");
const QString kPolicyGroup = QStringLiteral("cookies");
const QString kAcceptPolicyKey = QStringLiteral("acceptCookies");
const QString kKeepPolicyKey = QStringLiteral("keepCookiesUntil");
constexpr int kSaveDelayMs = 5000;
constexpr int kTimeLimitDays = 90;

QString policyKey(const QString& key)
{
    return kPolicyGroup + QLatin1Char('/') + key;
}

// A missing or unknown name gives the fallback.
template <typename Enum>
Enum policyFromName(const QVariant& stored, Enum fallback)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Enum>().keyToValue(stored.toByteArray().constData(), &ok);
    return ok ? static_cast<Enum>(value) : fallback;
}

// Policies are stored by name, so renumbering the enumerators does not change what a file means.
template <typename Enum>
QString policyName(Enum policy)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(policy));
}

// Cookies are credentials: the file is owner-only before anything is
// written to it, and QSettings' rewrite through a rename keeps that mode.
void prepareOwnerOnlyFile(const QString& path)
{
    QFile file(path);
    // Opening creates an empty file, since permissions can only be set on one that exists.
    if (!file.exists())
        file.open(QIODevice::WriteOnly);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// What a save puts on disk, taken from the jar on the GUI thread.
struct CookieJarSnapshot
{
    QString cookieFile;
    QList<QNetworkCookie> cookies;
    QStringList blockedHosts;
    QStringList allowedHosts;
    QStringList allowedForSessionHosts;
    // The accept and keep policies' names; empty when the file has them.
    QStringList policies;
};

// Runs on the jar's writer thread: syncing a file may wait on a busy disk.
void writeCookieJarSnapshot(const CookieJarSnapshot& snapshot)
{
    Settings::prepareIniWrite(snapshot.cookieFile);
    prepareOwnerOnlyFile(snapshot.cookieFile);
    {
        // The inner block destroys the QSettings object, and with it any unsaved state, before the
        // policies are written.
        QSettings file(snapshot.cookieFile, QSettings::IniFormat);
        file.setValue(kCookiesKey, QVariant::fromValue(snapshot.cookies));
        file.beginGroup(kExceptionsGroup);
        file.setValue(kBlockKey, snapshot.blockedHosts);
        file.setValue(kAllowKey, snapshot.allowedHosts);
        file.setValue(kAllowForSessionKey, snapshot.allowedForSessionHosts);
        file.endGroup();
        Settings::finishIniWrite(file);
    }
    // The application's own file, which the GUI thread reads: only when the
    // policies changed, so a save seldom holds it.
    if (snapshot.policies.isEmpty())
        return;
    // Index 0 is the accept policy and 1 the keep policy, in the order save puts them.
    Settings::setValue(policyKey(kAcceptPolicyKey), snapshot.policies.at(0));
    Settings::setValue(policyKey(kKeepPolicyKey), snapshot.policies.at(1));
}

// The binary search needs a sorted list; load and setHostList sort each list they fill.
bool sortedContains(const QStringList& list, const QString& host)
{
    return std::binary_search(list.cbegin(), list.cend(), host);
}

} // namespace

CookieJar::CookieJar(QObject* parent, QWebSettings* webSettings, const QString& folder)
    : QNetworkCookieJar(parent)
    , m_webSettings(webSettings)
{
    // QSettings stores the cookie list as a QVariant, which needs these stream operators
    // registered before the first load or save.
    qRegisterMetaTypeStreamOperators<QList<QNetworkCookie>>("QList<QNetworkCookie>");
    setFolder(folder);
}

// With KeepUntilExit nothing may stay on disk either, so the emptied list
// is written even when no save was pending.
CookieJar::~CookieJar()
{
    if (m_keepPolicy == KeepUntilExit) {
        clear();
        // clear schedules no save, so the flag is set here; a jar that was never loaded leaves the
        // file untouched.
        m_savePending = m_loaded;
    }
    slot_Save();
}

void CookieJar::setFolder(const QString& folder)
{
    m_folder = folder;
    // The given folder comes first, then the platform's data folder, then a dot folder in the home
    // directory.
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (m_folder.isEmpty())
        m_folder = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName();
    QDir().mkpath(m_folder);
    // If the folder could not be made, the path stays empty, and load and save then do nothing.
    m_cookieFile = QDir(m_folder).exists() ? QDir(m_folder).filePath(kCookieFileName) : QString();
}

QList<QNetworkCookie> CookieJar::cookiesForUrl(const QUrl& url) const
{
    // Without web settings the jar hands out no cookies and does not even read the file.
    if (!webSettings())
        return {};
    ensureLoaded();
    return QNetworkCookieJar::cookiesForUrl(url);
}

// The base class checks each cookie's domain against the URL's host, so no
// policy lets a site set cookies for another.
bool CookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    if (!webSettings())
        return false;
    ensureLoaded();
    if (!takesCookiesFrom(url.host()))
        return false;
    const QDateTime limit = QDateTime::currentDateTime().addDays(kTimeLimitDays);
    bool added = false;
    for (QNetworkCookie cookie : cookies) {
        qCDebug(lcNetwork) << "CookieJar::setCookiesFromUrl Network Cookie domain" << cookie.domain() << "name"
                           << cookie.name();
        // Under the time limit, a cookie good for a year is cut to 90 days and one good for 30
        // days keeps its date. Session cookies have no date to cut.
        if (m_keepPolicy == KeepUntilTimeLimit && !cookie.isSessionCookie() && cookie.expirationDate() > limit)
            cookie.setExpirationDate(limit);
        // Passed one by one, so that one refused cookie does not hide that another was taken.
        if (QNetworkCookieJar::setCookiesFromUrl({cookie}, url))
            added = true;
    }
    if (added)
        scheduleSave();
    return added;
}

CookieJar::AcceptPolicy CookieJar::acceptPolicy() const
{
    ensureLoaded();
    return m_acceptPolicy;
}

void CookieJar::setAcceptPolicy(AcceptPolicy policy)
{
    // Loading comes first, as a later load would overwrite the new policy with the stored one.
    ensureLoaded();
    if (policy == m_acceptPolicy)
        return;
    m_acceptPolicy = policy;
    scheduleSave();
}

CookieJar::KeepPolicy CookieJar::keepPolicy() const
{
    ensureLoaded();
    return m_keepPolicy;
}

void CookieJar::setKeepPolicy(KeepPolicy policy)
{
    ensureLoaded();
    if (policy == m_keepPolicy)
        return;
    // A new limit applies to cookies set from now on; those already in the jar keep their dates.
    m_keepPolicy = policy;
    scheduleSave();
}

QStringList CookieJar::blockedCookies() const
{
    ensureLoaded();
    return m_blockedHosts;
}

void CookieJar::setBlockedCookies(const QStringList& hosts)
{
    setHostList(m_blockedHosts, hosts);
}

QStringList CookieJar::allowedCookies() const
{
    ensureLoaded();
    return m_allowedHosts;
}

void CookieJar::setAllowedCookies(const QStringList& hosts)
{
    setHostList(m_allowedHosts, hosts);
}

QStringList CookieJar::allowForSessionCookies() const
{
    ensureLoaded();
    return m_allowedForSessionHosts;
}

void CookieJar::setAllowForSessionCookies(const QStringList& hosts)
{
    setHostList(m_allowedForSessionHosts, hosts);
}

void CookieJar::clear()
{
    setAllCookies({});
    emit cookiesChanged();
}

void CookieJar::loadSettings()
{
    const QVariant accept = Settings::value(policyKey(kAcceptPolicyKey));
    const QVariant keep = Settings::value(policyKey(kKeepPolicyKey));
    m_acceptPolicy = policyFromName(accept, AcceptOnlyFromSitesNavigatedTo);
    m_keepPolicy = policyFromName(keep, KeepUntilExpire);
    // Kept as read, so save can tell whether the policies differ. A missing entry is an empty
    // string, which matches no policy name, so the next save writes both.
    m_policiesOnFile = QStringList{accept.toString(), keep.toString()};
    // Cookies left on file by an earlier run are dropped as well.
    if (m_keepPolicy == KeepUntilExit)
        setAllCookies({});
    // Set before scheduleSave, whose cookiesChanged signal may reach a slot that calls a getter
    // here; that getter would otherwise start a second load.
    m_loaded = true;
    scheduleSave();
}

void CookieJar::slot_Save()
{
    if (!m_savePending)
        return;
    save();
    m_savePending = false;
}

void CookieJar::ensureLoaded() const
{
    // Lets const getters load on demand; the cast is needed because loading fills the members.
    if (!m_loaded)
        const_cast<CookieJar*>(this)->load();
}

void CookieJar::load()
{
    if (m_loaded || m_cookieFile.isEmpty())
        return;
    QSettings file(m_cookieFile, QSettings::IniFormat);
    setAllCookies(file.value(kCookiesKey).value<QList<QNetworkCookie>>());
    file.beginGroup(kExceptionsGroup);
    m_blockedHosts = file.value(kBlockKey).toStringList();
    m_allowedHosts = file.value(kAllowKey).toStringList();
    m_allowedForSessionHosts = file.value(kAllowForSessionKey).toStringList();
    // The file's order is not relied on, because sortedContains needs sorted lists.
    m_blockedHosts.sort();
    m_allowedHosts.sort();
    m_allowedForSessionHosts.sort();
    // Comes after the cookies are set, because the keep policy read here may empty them again.
    loadSettings();
}

void CookieJar::save()
{
    // Saving a jar that was not loaded would replace the stored cookies with an empty list.
    if (!m_loaded || m_cookieFile.isEmpty())
        return;
    purgeExpiredCookies();
    const QStringList policies{policyName(m_acceptPolicy), policyName(m_keepPolicy)};
    const CookieJarSnapshot snapshot{m_cookieFile,
                                     persistentCookies(),
                                     m_blockedHosts,
                                     m_allowedHosts,
                                     m_allowedForSessionHosts,
                                     policies == m_policiesOnFile ? QStringList() : policies};
    // Updated as soon as the write is handed over, so the next save does not write the same
    // policies again.
    m_policiesOnFile = policies;
    // The lambda holds its own copy of the snapshot, which outlives this call.
    m_writer.start([snapshot] { writeCookieJarSnapshot(snapshot); });
}

void CookieJar::scheduleSave()
{
    // Later changes do not push the timer back: one made 3 s after the first is written 2 s later.
    // cookiesChanged is likewise emitted once for such a group.
    if (m_savePending)
        return;
    m_savePending = true;
    QTimer::singleShot(kSaveDelayMs, this, &CookieJar::slot_Save);
    emit cookiesChanged();
}

void CookieJar::purgeExpiredCookies()
{
    QList<QNetworkCookie> cookies = allCookies();
    const QDateTime now = QDateTime::currentDateTime();
    const auto expired = [&now](const QNetworkCookie& cookie) {
        // A session cookie has no valid expiration date, so it is excluded before the dates are
        // compared.
        return !cookie.isSessionCookie() && cookie.expirationDate() < now;
    };
    // remove_if moves the kept cookies to the front and returns where they end; the rest is erased
    // below.
    const auto kept = std::remove_if(cookies.begin(), cookies.end(), expired);
    if (kept == cookies.end())
        return;
    cookies.erase(kept, cookies.end());
    setAllCookies(cookies);
}

void CookieJar::setHostList(QStringList& list, const QStringList& hosts)
{
    ensureLoaded();
    list = hosts;
    list.sort();
    scheduleSave();
}

// Exact, case-sensitive host names: a blocked domain leaves its subdomains alone.
bool CookieJar::takesCookiesFrom(const QString& host) const
{
    // The block list decides under every policy but AcceptNever; under that one, only hosts on the
    // two allow lists get through.
    if (m_acceptPolicy != AcceptNever)
        return !sortedContains(m_blockedHosts, host);
    return sortedContains(m_allowedHosts, host) || sortedContains(m_allowedForSessionHosts, host);
}

QList<QNetworkCookie> CookieJar::persistentCookies() const
{
    // Filters a copy, so session cookies stay usable in memory and are only left out of the file.
    QList<QNetworkCookie> cookies = allCookies();
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [](const QNetworkCookie& cookie) { return cookie.isSessionCookie(); }),
                  cookies.end());
    return cookies;
}

} // namespace QT_EXT
