/*
 * Holds the player's settings in INI files and answers where its files lie. Construction fixes the
 * data folder, then the settings folder inside it, then the INI file in use: the shared one, or
 * the signed-in account's own, first made as a copy of the shared one. Typed getters and setters
 * compose a key and pass through readValue and writeValue to that file; account data bypasses it
 * for the shared file, and the data folder choice for a startup file outside the data folder. One
 * store object does the reading and saving, so code that copies or deletes INI files directly
 * flushes it before and reloads it after where the files change beneath it.
 */
#include "player/storage/appsettings.h"

#include "bassqt/digesthelpers.h"
#include "platform/win/programfolder.h"
#include "platform/win/specialfolders.h"
#include "player/storage/colorinfo.h"
#include "player/storage/controlkeystate.h"
#include "player/storage/ftplogin.h"
#include "player/storage/lastfmpasswordstore.h"
#include "player/storage/settingsstore.h"
#include "player/storage/stylesheets.h"
#include "player/storage/textdate.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/settings.h"
#include "qtextlib/stringhelpers.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QMutexLocker>
#include <QTreeView>
#include <QUrl>

namespace {

const QString kOrganization = QStringLiteral("Ondrel");
const QString kApplication = QStringLiteral("Velmora");
const QString kIniName = QStringLiteral("Velmora.ini");
// The maker's web site; [Services] WebSite in the shared file replaces it.
const QString kDefaultWebSite = QStringLiteral("https://www.ondrel.com");
const QString kHelpPage = QStringLiteral("/velmora/help/Velmora.html");
const QString kResourceFolder = QStringLiteral(":/Saffrel/Resources/");
const QString kFlagResourceFolder = QStringLiteral(":/Flags/Resources/Flags/");
// Names that deleteDataFolder recognises as the program's own inside a folder the user chose. A
// new subfolder of the data folder has to be added here too, or it stays behind when the data is
// deleted.
const QStringList kDataSubFolders = {QStringLiteral("Logos"), QStringLiteral("Cache"), QStringLiteral("Downloads"),
                                     QStringLiteral("Database"), QStringLiteral("Playlists")};
const QStringList kAdminNames = {QStringLiteral("quelmar"), QStringLiteral("dostrin")};

const QString kDataFolderKey = QStringLiteral("DataFolder");
const QString kUserIdKey = QStringLiteral("userid");
const QString kUserNameKey = QStringLiteral("username");
const QString kTreeHeaderKey = QStringLiteral("%1_tree");
// The number is the pane's place counted from 1, so the first pane of a splitter named "main" is
// kept under "main_splitter1" and its visibility under "main_splitter_visible1".
const QString kSplitterSizeKey = QStringLiteral("%1_splitter%2");
const QString kSplitterVisibleKey = QStringLiteral("%1_splitter_visible%2");
const QString kFloatingKey = QStringLiteral("%1/floating");
const QString kShortcutKey = QStringLiteral("KeyboardShortcut_%1");
const QString kEqBandsKey = QStringLiteral("EQPreset_%1");
const QString kFontKey = QStringLiteral("Fonts%1");
const QString kLyricsFontKey = QStringLiteral("LyricsFont");
const QString kFtpHostKey = QStringLiteral("ftp_host");
const QString kFtpUserKey = QStringLiteral("ftp_username");
const QString kFtpPasswordKey = QStringLiteral("ftp_password");
const QString kLastFMUserKey = QStringLiteral("LastFM_Username");
const QString kLastFMPasswordKey = QStringLiteral("LastFM_Password");
const QString kMusicRecordingsKey = QStringLiteral("Music Recordings");
const QString kVideoRecordingsKey = QStringLiteral("Video Recordings");
const QString kRefreshDateKey = QStringLiteral("RefreshDate");
const QString kLangFileKey = QStringLiteral("LangFile");
const QString kLangNameKey = QStringLiteral("lang_name_%1");
const QString kLangCodeKey = QStringLiteral("lang_code_%1");
const QString kLastCountryKey = QStringLiteral("%1_%2%3");
const QString kSearchKey = QStringLiteral("Search");
const QString kSortInfoKey = QStringLiteral("StationSortInfo%1");
const QString kExpandLastColumnKey = QStringLiteral("%1_TreeExpandLastCol");
const QString kWebsiteKey = QStringLiteral("Website%1");

// The place in this list is the shortcut's number less one, and user choices are stored under that
// number. A new entry belongs at the end: put in the middle, it would shift the defaults of those
// behind it away from their stored numbers.
const char* const kDefaultShortcuts[] = {"F2", "F3", "F7", "F8", "F9", "Escape", "Ctrl+P", "Ctrl+R", "Ctrl+H", "Ctrl+0"};
const int kShortcutCount = int(sizeof kDefaultShortcuts / sizeof *kDefaultShortcuts);
const QString kDefaultFontFamily = QStringLiteral("Segoe UI");
const int kMaxLastCountries = 10;
const int kMaxWebsites = 20;

QString joinPath(const QString& folder, const QString& name)
{
    // A copy, because addTrailingSlash changes its argument in place.
    QString path = folder;
    QT_EXT::addTrailingSlash(path);
    return path + name;
}

// Each INI file sits in a folder of its own below the given one, and the file name is the same for
// all: account folder "anna" under "D:/Data" gives "D:/Data/anna/Velmora.ini". deleteDataFolder
// relies on this layout to tell settings folders from foreign ones.
QString settingsFileIn(const QString& folder, const QString& organization)
{
    return joinPath(joinPath(folder, organization), kIniName);
}

// Replaces the whole set of permissions, so whatever the file had for group and others before is
// gone.
void makeOwnerOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A stored colour value, or a colour name; other texts give an invalid colour.
QColor colorFromValue(const QVariant& value)
{
    // The setters hand a QColor straight to the store, so a value may come back as that type;
    // everything else is tried as text such as "#696960" or "lightsteelblue". An absent value
    // gives an empty text and with it an invalid colour, which readSpectrum relies on.
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    return QColor(value.toString());
}

// Last.fm takes the MD5 text of the password; one given as typed is turned
// into it, one that already is a digest is kept.
QString lastFMDigest(const QString& password)
{
    // Keeping a digest as it is lets a caller pass back what GetLastFMLogin returned without
    // hashing it a second time. The pattern accepts lower case only, so a digest in capitals is
    // hashed like a typed password. An empty password stays empty, since the store takes an empty
    // text as "drop this user's digest".
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    if (password.isEmpty() || digest.match(password).hasMatch())
        return password;
    return md5HexUtf8(password);
}

// For example "LastCountry_ListCountries3" for an empty list name and n = 3. The three values are
// filled in by one call, so a percent sign in the list name is not taken for another place to
// fill.
QString lastCountryKey(const QString& list, int n)
{
    return kLastCountryKey.arg(QStringLiteral("LastCountry"), list.isEmpty() ? QStringLiteral("ListCountries") : list,
                               QString::number(n));
}

// Dots and blanks at either end would let "." and ".." or a name Windows
// cannot keep leave the parent folder.
void keepInsideParent(QString& name)
{
    const auto trimmed = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    int first = 0;
    int last = name.size();
    while (first < last && trimmed(name.at(first)))
        ++first;
    while (last > first && trimmed(name.at(last - 1)))
        --last;
    // Remembered before trimming, so that a name made up only of dots and blanks becomes "-",
    // while one that was empty from the start stays empty. Thus ".." turns into "-", and " .rock.
    // " into "rock".
    const bool hadText = !name.isEmpty();
    name = name.mid(first, last - first);
    if (name.isEmpty() && hadText)
        name = QStringLiteral("-");
}

} // namespace

// The first call builds the object and runs the whole set-up in the constructor, which touches the
// disk. It must therefore come from a place where file access and the Qt resources are ready.
AppSettings& AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

namespace {

// The program's last save, while everything it uses is still there.
void flushAtExit()
{
    AppSettings::instance().flush();
}

} // namespace

// The order of the steps matters. The backend is set before anything reads a setting;
// detectPortable comes before dataFolder, whose default depends on it; and the settings folder
// must be known before chooseSettingsFile can build the paths of the shared and account files.
AppSettings::AppSettings()
    : m_webSite(kDefaultWebSite)
    , m_today(&QDate::currentDate)
    , m_lastFMPasswords(std::make_unique<LastFMPasswordStore>(kApplication + QStringLiteral(" Last.fm")))
    , m_store(std::make_unique<SettingsStore>())
{
    QT_EXT::Settings::setBackend(m_store.get());
    // Post routines run when the application object is destroyed, whereas this object is a
    // function-local static that lives on until after main has returned. Saving then would be too
    // late for anything that needs the application.
    qAddPostRoutine(flushAtExit);
    QCoreApplication::setOrganizationName(kOrganization);
    QCoreApplication::setApplicationName(kApplication);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    detectPortable();
    // The settings folder is the data folder of this start. It is kept apart in its own member,
    // from which the shared and account paths are built.
    m_settingsFolder = dataFolder();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder);
    chooseSettingsFile();
    applyServiceOverrides();
    m_countriesFile.load(resourcePath(QStringLiteral("countries.txt")));
    m_countriesFile.loadCapitals(resourcePath(QStringLiteral("capitals.txt")));
    // Playlists is left out because playlistsFolder makes that folder when it is first asked for.
    for (const QString& folder : {logosFolder(), cacheFolder(), downloadsFolder(), databaseFolder()})
        QDir().mkpath(folder);
    // Starts reading the secret store, so that the first sign-in finds the digest.
    hasLastFMLogin();
}

// The store saves what is still pending as it goes; the application object
// had it saved before already.
AppSettings::~AppSettings()
{
    // The library code keeps a plain pointer to the store, which is destroyed right after this
    // body; clearing it here stops later calls from reaching a dead object.
    QT_EXT::Settings::setBackend(nullptr);
}

// Only an installed tree has a program-files folder, told by its layout
// wherever it lies; a build tree or an unpacked folder is portable.
void AppSettings::detectPortable()
{
    // An empty program-files path is the sign of a portable copy. The flag then decides the
    // default data folder, where databases and recordings go, and which web cache is used.
    m_portable = Win::SHGetSpecialFolderPath(Win::CSIDL_PROGRAM_FILES).isEmpty();
}

QString AppSettings::defaultDataFolder() const
{
    return joinPath(Win::SHGetSpecialFolderPath(Win::CSIDL_APPDATA), kApplication + QStringLiteral("/Data"));
}

// ---- data folder and paths ------------------------------------------------

// A DataFolder that names no folder (any more) is ignored.
QString AppSettings::dataFolder() const
{
    // The first answer is kept for the rest of the run, so the startup file is read and the folder
    // checked only once. This is also why a folder set by changeDataFolder does not show here
    // before the next start.
    if (!m_dataFolder.isEmpty())
        return m_dataFolder;
    const QString chosen = GetDataFolder();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        m_dataFolder = chosen;
    else
        m_dataFolder = m_portable ? appFolder() : defaultDataFolder();
    QDir().mkpath(m_dataFolder);
    return m_dataFolder;
}

// The running program keeps its folder: favourites, history and schedules
// stay where the user sees them until the next start.
void AppSettings::changeDataFolder(const QString& folder)
{
    SetDataFolder(folder);
}

QString AppSettings::dataFilePath(const QString& name) const
{
    return joinPath(dataFolder(), name);
}

QString AppSettings::appFolder() const
{
    return Win::programFolder();
}

QString AppSettings::appFilePath(const QString& name, bool quoted) const
{
    const QString path = joinPath(appFolder(), name);
    // The quotes keep a path with blanks in one piece when it is put into a command line.
    return quoted ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}

QString AppSettings::shippedFilePath(const QString& name) const
{
    return joinPath(Win::shippedFilesFolder(appFolder()), name);
}

QString AppSettings::languagesFolder() const
{
    return shippedFilePath(QStringLiteral("Languages"));
}

QString AppSettings::languageFilePath(const QString& name) const
{
    return joinPath(languagesFolder(), name);
}

QString AppSettings::htmlFolder() const
{
    return shippedFilePath(QStringLiteral("html"));
}

QString AppSettings::htmlFilePath(const QString& name) const
{
    return joinPath(htmlFolder(), name);
}

QString AppSettings::helpFolder() const
{
    return shippedFilePath(QStringLiteral("help"));
}

QString AppSettings::helpFilePath(const QString& name) const
{
    return joinPath(helpFolder(), name);
}

QString AppSettings::startHelpFilePath() const
{
    return helpFilePath(QStringLiteral("starthelp.htm"));
}

QString AppSettings::helpChmFilePath() const
{
    return helpFilePath(QStringLiteral("Help.chm"));
}

QString AppSettings::manualFilePath() const
{
    return helpFilePath(QStringLiteral("Velmora.pdf"));
}

QString AppSettings::helpPageUrl() const
{
    return webSiteUrl(kHelpPage);
}

QString AppSettings::webSiteUrl(const QString& path) const
{
    // Resolved like a link on a page: a path that begins with a slash replaces any path the site
    // address has, and a complete URL is returned as it is rather than being joined to the site.
    return QUrl(m_webSite).resolved(QUrl(path)).toString();
}

QString AppSettings::resourcePath(const QString& name)
{
    return kResourceFolder + name;
}

QString AppSettings::logosFolder() const
{
    return dataFilePath(QStringLiteral("Logos"));
}

QString AppSettings::logoFilePath(const QString& name) const
{
    return joinPath(logosFolder(), name);
}

QString AppSettings::localLogoPath(const QString& url) const
{
    // Looks for the resource folder anywhere in the text, not just at the start, so that both ":/"
    // paths and "qrc:/" URLs pass through unchanged. Every other address is mapped to its file in
    // the Logos folder, whether or not that file exists yet.
    if (url.isEmpty() || url.contains(kResourceFolder))
        return url;
    return logoCacheFilePath(QUrl(url));
}

// The name comes from a station's address: cleaned like any outside file
// name, so that a segment such as ".." cannot leave the Logos folder.
QString AppSettings::logoCacheFilePath(const QUrl& url) const
{
    QString name = url.path();
    const int lastSlash = name.lastIndexOf(QLatin1Char('/'));
    // Takes the last segment: "/img/42/logo.png" gives "logo.png". A slash at position 0 is left
    // to the removal below, so "/logo.png" gives the same name. A path that ends in a slash has no
    // last segment and the result is an empty path, which callers must expect.
    if (lastSlash > 0)
        name = name.mid(lastSlash + 1);
    name.remove(QLatin1Char('/'));
    if (name.isEmpty())
        return QString();
    validFileName(name);
    return logoFilePath(name);
}

QString AppSettings::audioLogosFolder() const
{
    return logoFilePath(QStringLiteral("Audio"));
}

QString AppSettings::videoLogosFolder() const
{
    return logoFilePath(QStringLiteral("Video"));
}

QString AppSettings::cacheFolder() const
{
    return dataFilePath(QStringLiteral("Cache"));
}

QString AppSettings::cacheFilePath(const QString& name) const
{
    return joinPath(cacheFolder(), name);
}

QString AppSettings::downloadsFolder() const
{
    return dataFilePath(QStringLiteral("Downloads"));
}

QString AppSettings::downloadFilePath(const QString& name) const
{
    return joinPath(downloadsFolder(), name);
}

QString AppSettings::databaseFolder() const
{
    return dataFilePath(QStringLiteral("Database"));
}

QString AppSettings::databaseFilePath(const QString& name) const
{
    return joinPath(databaseFolder(), name);
}

// Without an account the user's own database is used; with one, the account's file in the Database
// folder, copied from the template on first use. Asking for the path can therefore create the
// file; hasAccountDatabase answers without doing so.
QString AppSettings::databaseFile(const QString& name) const
{
    const QString account = accountFolderName();
    if (account.isEmpty())
        return ownDatabase(name);
    return copyDatabaseOnce(databaseTemplate(name), accountDatabasePath(account, name));
}

bool AppSettings::hasAccountDatabase(const QString& name) const
{
    const QString account = accountFolderName();
    return !account.isEmpty() && QFileInfo::exists(accountDatabasePath(account, name));
}

QString AppSettings::accountDatabasePath(const QString& account, const QString& name) const
{
    // Account "anna" and database "stations" give "anna_stations.sqlite" in the Database folder,
    // so that several accounts can keep their files side by side.
    return databaseFilePath(QStringLiteral("%1_%2.sqlite").arg(account, name));
}

QString AppSettings::shippedDatabase(const QString& name) const
{
    return shippedFilePath(QStringLiteral("Database/%1.sqlite").arg(name));
}

// A portable copy keeps its databases beside the program, in the folder
// of the shipped files: its own copy takes a name of its own there, so
// that the shipped files stay as they were shipped. Without them (a bare
// build tree, where an earlier version may have left empty files in their
// place) it starts from the database layer's empty file.
QString AppSettings::ownDatabase(const QString& name) const
{
    const QString shipped = shippedDatabase(name);
    if (!m_portable)
        return copyDatabaseOnce(shipped, databaseFilePath(QStringLiteral("%1.sqlite").arg(name)));
    const QString own = shippedFilePath(QStringLiteral("Database/%1.local.sqlite").arg(name));
    // The size is 0 for a missing file as well as for an empty one, so one test covers both. In
    // that case nothing is copied and the path may name a file that does not exist yet.
    return QFileInfo(shipped).size() > 0 ? copyDatabaseOnce(shipped, own) : own;
}

// An installed copy's accounts start from the user's copy of the shipped
// file, a portable copy's from the shipped file itself.
QString AppSettings::databaseTemplate(const QString& name) const
{
    // Going through ownDatabase means that an installed copy's own database is created first if
    // need be, before the account's file is copied from it.
    return m_portable ? shippedDatabase(name) : ownDatabase(name);
}

// QFile::copy writes a temporary file and renames it, so a failed copy
// leaves no file behind and the next call tries again.
QString AppSettings::copyDatabaseOnce(const QString& source, const QString& path) const
{
    // An existing file is never overwritten: from the first copy on it holds the user's data.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(databaseFolder());
    // A failure is shown to the user with both paths, yet the target path is still returned, so a
    // returned path is no proof that the file is there.
    if (!QFile::copy(source, path)) {
        QT_EXT::showErrorMessage(QCoreApplication::translate("AppSettings", "Failed to copy database") +
                                 QLatin1Char('\n') + source + QLatin1Char('\n') + path);
    }
    return path;
}

QString AppSettings::playlistsFolder() const
{
    const QString folder = dataFilePath(QStringLiteral("Playlists"));
    // mkdir makes a single level only. That is enough here, because dataFilePath goes through
    // dataFolder, which has made the parent.
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    return folder;
}

QString AppSettings::wishListFilePath() const
{
    // Without an account the name begins with the underscore, "_wishlist.xml", so the signed-out
    // user has a list apart from those of the accounts.
    return dataFilePath(QStringLiteral("%1_wishlist.xml").arg(accountFolderName()));
}

QString AppSettings::webCacheFolder() const
{
    if (m_portable)
        return cacheFolder();
    // An installed copy puts the web cache into the system's folder for internet files, outside
    // the data folder, so deleteDataFolder does not remove it.
    return joinPath(Win::SHGetSpecialFolderPath(Win::CSIDL_INTERNET_CACHE), kOrganization + QLatin1Char('/') + kApplication);
}

QString AppSettings::flagPath(const QString& country, bool fromResources)
{
    Q_UNUSED(fromResources)
    const auto cached = m_flagPaths.constFind(country);
    if (cached != m_flagPaths.constEnd())
        return cached.value();
    const NS_COUNTRIES::CountryApp* known = m_countriesFile.countryOfPlace(country);
    // The file is named after the country that countryOfPlace found, not after the text passed in,
    // so a place that it resolves to a country gets that country's flag.
    const QString file = known ? kFlagResourceFolder + known->GetName() + QStringLiteral(".gif") : QString();
    // The file test needs the ":/" form of a resource, while the returned path is a URL with "qrc"
    // before it, such as "qrc:/Flags/Resources/Flags/France.gif".
    const QString path = known && QFile::exists(file) ? QStringLiteral("qrc") + file : QString();
    // Misses are stored as empty paths too, so an unknown place is looked up once and not on every
    // repaint or list row.
    m_flagPaths.insert(country, path);
    return path;
}

void AppSettings::validFileName(QString& name)
{
    QT_EXT::QtTextParse::makeValidFileName(name);
    keepInsideParent(name);
}

void AppSettings::validFolderName(QString& name)
{
    QT_EXT::QtTextParse::makeValidFileName(name);
    // The "@" has to go before the ends are trimmed: dots that it kept apart then stand together
    // and are trimmed as well. Trimming first could leave an empty name where "-" is wanted.
    name.remove(QLatin1Char('@'));
    keepInsideParent(name);
}

// A link is judged by where it lies, not where it points: removing it
// touches nothing else.
bool AppSettings::isProtectedFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString target =
        info.exists() && !info.isSymLink() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (target == QDir::rootPath())
        return true;
    for (const QString& kept : {QDir::homePath(), Win::programFolder()}) {
        const QString canonical = QFileInfo(kept).canonicalFilePath();
        // The home and program folders are protected along with every folder above them. With the
        // home at "C:/Users/anna", "C:/Users" is refused and "C:/Users/anna/Music" is not. The
        // added slash keeps "C:/Users/an" from matching as the beginning of a name.
        if (!canonical.isEmpty() && (canonical == target || canonical.startsWith(target + QLatin1Char('/'))))
            return true;
    }
    return false;
}

// With onlyEmptyFolder just the folder itself is removed, and only if nothing is in it; rmdir
// fails quietly otherwise. Without it the contents go first, entry by entry through this same
// method, so the protection test is applied again at every level.
void AppSettings::deleteRecursively(const QString& path, bool onlyEmptyFolder)
{
    if (path.isEmpty())
        return;
    if (isProtectedFolder(path)) {
        qCWarning(QT_EXT::lcSettings) << "AppSettings::deleteRecursively refused" << path;
        return;
    }
    if (onlyEmptyFolder) {
        QDir().rmdir(path);
        return;
    }
    const QFileInfo info(path);
    // A link to a folder must be caught before the contents are listed, or the files it points to
    // would be deleted instead of the link.
    if (info.isSymLink() || !info.isDir()) {
        QFile::remove(path);
        return;
    }
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        deleteRecursively(joinPath(path, entry), false);
    // After the folder itself the loop climbs to its parents and removes each one that is now
    // empty. It ends at the first that rmdir cannot remove or that is protected: deleting
    // "Velmora/Data" also takes "Velmora" if nothing else lies in it. In nested calls a child may
    // already have removed this folder, in which case rmdir fails and the loop ends at once.
    for (QString folder = QDir::cleanPath(info.absoluteFilePath()); !isProtectedFolder(folder) && QDir().rmdir(folder);
         folder = QFileInfo(folder).path()) {
    }
}

// The settings folders ("Ondrel" and the accounts') are told by their INI file.
// Saved first: a save landing later would bring the files back.
void AppSettings::deleteDataFolder() const
{
    flush();
    const QString folder = dataFolder();
    // The default folder belongs to the program alone and goes as a whole. A chosen folder may
    // hold the user's other files, so there only the known subfolders and those with an INI file
    // are deleted, and the folder itself only if that leaves it empty.
    if (folder == defaultDataFolder()) {
        deleteRecursively(folder, false);
    } else {
        const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            const QString path = joinPath(folder, entry);
            if (kDataSubFolders.contains(entry) || QFileInfo::exists(joinPath(path, kIniName)))
                deleteRecursively(path, false);
        }
        deleteRecursively(folder, true);
    }
    // The store still knows values of the files just deleted and has to read afresh.
    settingsFilesReplaced();
}

// An existing backup is kept as it is.
void AppSettings::backupSettingsFile() const
{
    const QString file = settingsFilePath();
    QString backup = file;
    // "Velmora.ini" becomes "Velmora.bak" in the same folder. Only the last four characters are
    // replaced, so an ".ini" elsewhere in the path stays. A file with another ending keeps its
    // name, is then found to exist, and nothing is copied.
    if (backup.endsWith(QLatin1String(".ini")))
        backup.replace(backup.size() - 4, 4, QStringLiteral(".bak"));
    if (QFileInfo::exists(backup))
        return;
    // Values still pending in the store would be absent from the copy without this.
    flush();
    QFile::copy(file, backup);
}

bool AppSettings::isAdminMode(bool ignoreKeyboard) const
{
    if (!ignoreKeyboard && ControlKeyState::isHeld())
        return true;
    const QString userId = accountUserId();
    const QString userName = accountUserName();
    for (const QString& name : kAdminNames) {
        if (userId.contains(name) || userName.contains(name))
            return true;
    }
    return false;
}

QString AppSettings::accountUserId() const
{
    return readShared(kUserIdKey).toString();
}

QString AppSettings::accountUserName() const
{
    return readShared(kUserNameKey).toString();
}

// The account record goes into the shared file first, because chooseSettingsFile takes the account
// from there. From the return on, readValue and writeValue work on the new account's file, and
// values read earlier may no longer hold.
void AppSettings::setAccount(const QString& userId, const QString& userName)
{
    writeShared(kUserIdKey, userId);
    writeShared(kUserNameKey, userName);
    chooseSettingsFile();
}

bool AppSettings::isSignedIn() const
{
    // Both parts are required; a record with only an id or only a name counts as signed out.
    return !accountUserId().isEmpty() && !accountUserName().isEmpty();
}

// ---- the INI files --------------------------------------------------------

QString AppSettings::startupFilePath()
{
    // Lies in a fixed place below the application data folder, as it names the data folder and so
    // has to be found before that is known.
    return settingsFileIn(Win::SHGetSpecialFolderPath(Win::CSIDL_APPDATA), kOrganization);
}

QString AppSettings::sharedFilePath() const
{
    return settingsFileIn(m_settingsFolder, kOrganization);
}

// An account's first sign-in starts from the settings in the shared file. The folder is the mark
// that this was done: once it exists nothing is copied, so later changes to the shared file do not
// reach the account.
void AppSettings::prepareAccountFile(const QString& folder) const
{
    const QString path = joinPath(m_settingsFolder, folder);
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(path);
    const QString file = joinPath(path, kIniName);
    // The copy is made on disk, past the store, so pending values have to be written before it,
    // and the store told afterwards that a file has appeared.
    flush();
    if (QFile::copy(sharedFilePath(), file))
        makeOwnerOnly(file);
    settingsFilesReplaced();
}

// The account's own file from the account record of the shared file; the
// library code below the player keeps its keys in the same file.
void AppSettings::chooseSettingsFile()
{
    adoptNamedAccountFiles();
    const QString account = accountFolderName();
    if (!account.isEmpty())
        prepareAccountFile(account);
    const QString file = account.isEmpty() ? sharedFilePath() : settingsFileIn(m_settingsFolder, account);
    {
        // The lock covers just the assignment, and settingsFilePath copies the text under the same
        // lock. A reader on another thread thus gets either the old path or the new one, never a
        // half-changed string.
        const QMutexLocker lock(&m_fileLock);
        m_settingsFile = file;
    }
    QT_EXT::Settings::setIniFile(file);
}

QString AppSettings::settingsFilePath() const
{
    const QMutexLocker lock(&m_fileLock);
    return m_settingsFile;
}

bool AppSettings::flush() const
{
    return m_store->flush();
}

void AppSettings::settingsFilesReplaced() const
{
    m_store->reload();
}

QVariant AppSettings::readFrom(const QString& path, const QString& key, const QVariant& defaultValue) const
{
    // An empty path means the file in use at the moment of the call, which is how readValue
    // follows a change of account without knowing about it.
    return m_store->value(path.isEmpty() ? settingsFilePath() : path, key, defaultValue);
}

void AppSettings::writeTo(const QString& path, const QString& key, const QVariant& value)
{
    m_store->setValue(path.isEmpty() ? settingsFilePath() : path, key, value);
}

QVariant AppSettings::readValue(const QString& key, const QVariant& defaultValue) const
{
    return readFrom(QString(), key, defaultValue);
}

void AppSettings::writeValue(const QString& key, const QVariant& value)
{
    writeTo(QString(), key, value);
}

// Returns the new state, not the old one. With nothing stored the default is what gets turned
// round: a default of true stores and returns false on the first call.
bool AppSettings::toggleValue(const QString& key, bool defaultValue)
{
    const bool value = !readValue(key, defaultValue).toBool();
    writeValue(key, value);
    return value;
}

void AppSettings::removeValue(const QString& key)
{
    m_store->remove(settingsFilePath(), key);
}

QVariant AppSettings::readShared(const QString& key) const
{
    return readFrom(sharedFilePath(), key, QVariant());
}

void AppSettings::writeShared(const QString& key, const QVariant& value)
{
    writeTo(sharedFilePath(), key, value);
}

QString AppSettings::GetDataFolder() const
{
    return readFrom(startupFilePath(), kDataFolderKey, QVariant()).toString();
}

void AppSettings::SetDataFolder(const QString& folder)
{
    writeTo(startupFilePath(), kDataFolderKey, folder);
}

// ---- window layout ----------------------------------------------------------

void AppSettings::restoreWindowGeometry(QWidget* widget) const
{
    // With nothing stored the widget keeps the geometry it has, instead of being given an empty
    // one.
    const QVariant geometry = readValue(QT_EXT::Settings::windowKey(widget));
    if (geometry.isValid())
        widget->restoreGeometry(geometry.toByteArray());
}

void AppSettings::saveWindowGeometry(QWidget* widget)
{
    writeValue(QT_EXT::Settings::windowKey(widget), widget->saveGeometry());
}

QByteArray AppSettings::GetTreeHeaderState(QTreeView* tree) const
{
    return readValue(kTreeHeaderKey.arg(tree->objectName())).toByteArray();
}

void AppSettings::saveTreeHeaderState(QTreeView* tree)
{
    writeValue(kTreeHeaderKey.arg(tree->objectName()), tree->header()->saveState());
}

void AppSettings::removeTreeHeaderState(QTreeView* tree)
{
    removeValue(kTreeHeaderKey.arg(tree->objectName()));
}

void AppSettings::restoreMainWindowState(QMainWindow* window) const
{
    // The state is kept under the bare object name, as it is for splitters, so a main window and a
    // splitter must not share a name or each would overwrite the other's state.
    const QVariant state = readValue(window->objectName());
    // The version number 1 must equal the one in saveMainWindowState, since Qt rejects a state
    // saved under another number. Raising both discards old layouts when docks or toolbars change
    // too much to fit them.
    if (state.isValid())
        window->restoreState(state.toByteArray(), 1);
}

void AppSettings::saveMainWindowState(QMainWindow* window)
{
    writeValue(window->objectName(), window->saveState(1));
}

void AppSettings::restoreSplitterState(QSplitter* splitter) const
{
    // Unnamed splitters are left out on both sides, as they would all share the one empty key.
    if (splitter->objectName().isEmpty())
        return;
    const QVariant state = readValue(splitter->objectName());
    if (state.isValid())
        splitter->restoreState(state.toByteArray());
}

void AppSettings::saveSplitterState(QSplitter* splitter)
{
    if (!splitter->objectName().isEmpty())
        writeValue(splitter->objectName(), splitter->saveState());
}

void AppSettings::restoreDockFloating(QDockWidget* dock) const
{
    dock->setFloating(readValue(kFloatingKey.arg(dock->objectName()), false).toBool());
}

void AppSettings::saveDockFloating(QDockWidget* dock)
{
    writeValue(kFloatingKey.arg(dock->objectName()), dock->isFloating());
}

// On entry sizes holds the default widths, and its length decides how many panes are read.
// Afterwards sizes has 0 for hidden panes, while stored has the width to use when they are shown
// again: {200, 300} with a stored width of 350 for a hidden second pane gives sizes {200, 0} and
// stored {200, 350}. Without a splitter sizes is left alone and stored is empty.
void AppSettings::GetSplitterSizes(QSplitter* splitter, QList<int>& sizes, QList<int>& stored,
                                   bool defaultVisible) const
{
    stored.clear();
    if (!splitter)
        return;
    const QString name = splitter->objectName();
    for (int i = 0; i < sizes.size(); ++i) {
        sizes[i] = readValue(kSplitterSizeKey.arg(name).arg(i + 1), sizes.at(i)).toInt();
        const bool visible = readValue(kSplitterVisibleKey.arg(name).arg(i + 1), defaultVisible).toBool();
        stored.append(sizes.at(i));
        if (!visible)
            sizes[i] = 0;
    }
}

void AppSettings::saveSplitterSizes(QSplitter* splitter)
{
    saveSplitterPanes(splitter, {});
}

void AppSettings::saveSplitterPanes(QSplitter* splitter, const QList<QPair<int, bool>>& panes)
{
    if (!splitter)
        return;
    const QString name = splitter->objectName();
    // With no panes given, the splitter's present sizes are written and the visibility flags keep
    // what they held. Otherwise the caller supplies both, which lets it save the real width of a
    // hidden pane, for which QSplitter itself reports 0.
    if (panes.isEmpty()) {
        const QList<int> sizes = splitter->sizes();
        for (int i = 0; i < sizes.size(); ++i)
            writeValue(kSplitterSizeKey.arg(name).arg(i + 1), sizes.at(i));
        return;
    }
    for (int i = 0; i < panes.size(); ++i) {
        writeValue(kSplitterSizeKey.arg(name).arg(i + 1), panes.at(i).first);
        writeValue(kSplitterVisibleKey.arg(name).arg(i + 1), panes.at(i).second);
    }
}

// ---- shortcuts and equalizer ------------------------------------------------

QString AppSettings::GetKeyboardShortcut(int n) const
{
    const QString keys = readValue(kShortcutKey.arg(n)).toString();
    // An empty stored text counts as no choice, so storing one brings the default back; a shortcut
    // that has a default cannot be switched off this way.
    return keys.isEmpty() ? defaultKeyboardShortcut(n) : keys;
}

QString AppSettings::defaultKeyboardShortcut(int n)
{
    // Numbers start at 1: 1 gives "F2" and 10 gives "Ctrl+0". Any number outside the list gives an
    // empty text.
    return n >= 1 && n <= kShortcutCount ? QString::fromLatin1(kDefaultShortcuts[n - 1]) : QString();
}

void AppSettings::SetKeyboardShortcut(int n, const QString& keys)
{
    writeValue(kShortcutKey.arg(n), keys);
}

QString AppSettings::GetEQPresetBands(const QString& preset) const
{
    if (preset.isEmpty())
        return QString();
    return readValue(kEqBandsKey.arg(preset)).toString();
}

void AppSettings::SetEQPresetBands(const QString& preset, const QString& bands)
{
    if (!preset.isEmpty())
        writeValue(kEqBandsKey.arg(preset), bands);
}

// ---- colours ----------------------------------------------------------------

QColor AppSettings::readColor(const QString& key, const QColor& defaultColor) const
{
    const QVariant value = readValue(key);
    return value.isValid() ? colorFromValue(value) : defaultColor;
}

// The two keys are the area name with "ColorFG" and "ColorBG" added, such as "DashboardColorFG".
// Foreground and background fall back separately, so a user who changed just one still gets the
// default for the other. The third colour is not touched.
void AppSettings::readColors(const QString& area, ColorInfo& colors, const QColor& foreground,
                             const QColor& background) const
{
    colors.foreground = readColor(area + QStringLiteral("ColorFG"), foreground);
    colors.background = readColor(area + QStringLiteral("ColorBG"), background);
}

void AppSettings::writeColors(const QString& area, const ColorInfo& colors)
{
    writeValue(area + QStringLiteral("ColorFG"), colors.foreground);
    writeValue(area + QStringLiteral("ColorBG"), colors.background);
}

void AppSettings::GetDashboardColors(ColorInfo& colors) const
{
    readColors(QStringLiteral("Dashboard"), colors, QColor(255, 255, 255), QColor(0, 108, 162));
}

void AppSettings::SetDashboardColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("Dashboard"), colors);
}

void AppSettings::GetTrackBarColors(ColorInfo& colors) const
{
    readColors(QStringLiteral("TrackBar"), colors, QColor(Qt::white), QColor(49, 148, 209));
}

void AppSettings::SetTrackBarColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("TrackBar"), colors);
}

void AppSettings::GetThemeColors(ColorInfo& colors) const
{
    QString background;
    QString foreground;
    themeColors(background, foreground);
    colors.background = QColor(background);
    colors.foreground = QColor(foreground);
}

void AppSettings::SetStationListColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("StationList"), colors);
}

void AppSettings::GetStationListAltColors(ColorInfo& colors) const
{
    // The defaults are the theme's colours, so until the user chooses alternating colours these
    // change along with the theme.
    ColorInfo theme;
    GetThemeColors(theme);
    readColors(QStringLiteral("StationListAlt"), colors, theme.foreground, theme.background);
}

void AppSettings::SetStationListAltColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("StationListAlt"), colors);
}

void AppSettings::GetStationListHeaderColors(ColorInfo& colors) const
{
    readColors(QStringLiteral("StationListHeader"), colors, QColor(Qt::white), QColor(QStringLiteral("#696960")));
}

void AppSettings::SetStationListHeaderColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("StationListHeader"), colors);
}

void AppSettings::GetStationListNameColors(ColorInfo& colors) const
{
    readColors(QStringLiteral("StationListName"), colors, QColor(Qt::black), QColor(QStringLiteral("lightsteelblue")));
}

void AppSettings::SetStationListNameColors(const ColorInfo& colors)
{
    writeColors(QStringLiteral("StationListName"), colors);
}

void AppSettings::GetPeakColors(ColorInfo& colors) const
{
    // The record is used differently here: foreground is the top colour of the bar and third the
    // bottom one. SetPeakColors must keep the same pairing.
    colors.background = QColor(GetPeakBackColor());
    colors.foreground = QColor(GetPeakBarColorTop());
    colors.third = QColor(GetPeakBarColorBottom());
}

void AppSettings::SetPeakColors(const ColorInfo& colors)
{
    SetPeakBackColor(colors.background.name());
    SetPeakBarColorTop(colors.foreground.name());
    SetPeakBarColorBottom(colors.third.name());
}

// The peak colours are written back as their default values, while the keys of the list areas are
// removed, so that their getters fall back to the defaults they pass in. For StationListAlt that
// means following the theme again. A new area with stored colours has to be added to this list.
void AppSettings::resetColors()
{
    SetPeakBackColor(kDefaultPeakBackColor);
    SetPeakBarColorTop(kDefaultPeakBarColorTop);
    SetPeakBarColorBottom(kDefaultPeakBarColorBottom);
    for (const char* area : {"Dashboard", "TrackBar", "StationList", "StationListAlt", "StationListHeader",
                             "StationListName"}) {
        removeValue(QLatin1String(area) + QStringLiteral("ColorFG"));
        removeValue(QLatin1String(area) + QStringLiteral("ColorBG"));
    }
}

// Themes 0 and 1 share the light colours; theme 2 gives "#595959" behind "#e5e5e5". Any other
// number leaves both texts as passed in. Callers here pass empty ones, so GetThemeColors then
// yields invalid colours and fillHtmlColors simply takes the place marks out of the page.
void AppSettings::themeColors(QString& background, QString& foreground) const
{
    switch (GetStyleTheme()) {
    case 0:
    case 1:
        background = QStringLiteral("lightsteelblue");
        foreground = QStringLiteral("black");
        break;
    case 2:
        background = QColor(89, 89, 89).name();
        foreground = QColor(229, 229, 229).name();
        break;
    default:
        break;
    }
}

void AppSettings::fillHtmlColors(QString& html) const
{
    QString background;
    QString foreground;
    themeColors(background, foreground);
    html.replace(QLatin1String("{BACK_COLOR}"), background);
    html.replace(QLatin1String("{FORE_COLOR}"), foreground);
}

QString AppSettings::styleSheet(int kind, int theme) const
{
    // Theme 0 stands for the one in the settings. If that is 0 as well, the comparison below
    // treats it like 1, the same grouping as in themeColors.
    if (theme == 0)
        theme = GetStyleTheme();
    return themeStyleSheet(kind, theme == 2);
}

// ---- spectrum ---------------------------------------------------------------

SpectrumSettings AppSettings::readSpectrum(const QString& suffix, bool useRecordingDefault) const
{
    // The record's own initial values serve as the defaults for what is not stored. The suffix
    // separates the two windows: "SpectrumBars" is the main window's key and "SpectrumBarsMP" the
    // mini player's.
    SpectrumSettings settings;
    settings.bars = readValue(QStringLiteral("SpectrumBars") + suffix, settings.bars).toInt();
    settings.width = readValue(QStringLiteral("SpectrumWidth") + suffix, settings.width).toInt();
    settings.height = readValue(QStringLiteral("SpectrumHeight") + suffix, settings.height).toInt();
    settings.useRecordingColor = readValue(QStringLiteral("SpectrumBarUseRec") + suffix, useRecordingDefault).toBool();
    const QColor bar = colorFromValue(readValue(QStringLiteral("SpectrumBarColor") + suffix));
    const QColor recording = colorFromValue(readValue(QStringLiteral("SpectrumBarColorRec") + suffix));
    // A colour that is absent or cannot be read is skipped, so the record keeps its default rather
    // than an invalid colour.
    if (bar.isValid())
        settings.barColor = bar;
    if (recording.isValid())
        settings.recordingBarColor = recording;
    return settings;
}

void AppSettings::writeSpectrum(const QString& suffix, const SpectrumSettings& settings)
{
    writeValue(QStringLiteral("SpectrumBars") + suffix, settings.bars);
    writeValue(QStringLiteral("SpectrumWidth") + suffix, settings.width);
    writeValue(QStringLiteral("SpectrumHeight") + suffix, settings.height);
    writeValue(QStringLiteral("SpectrumBarUseRec") + suffix, settings.useRecordingColor);
    writeValue(QStringLiteral("SpectrumBarColor") + suffix, settings.barColor);
    writeValue(QStringLiteral("SpectrumBarColorRec") + suffix, settings.recordingBarColor);
}

// The main window's flag defaults to off, the mini player's to the record's.
SpectrumSettings AppSettings::GetSpectrumSettings() const
{
    return readSpectrum(QString(), false);
}

SpectrumSettings AppSettings::GetSpectrumSettingsMP() const
{
    return readSpectrum(QStringLiteral("MP"), SpectrumSettings().useRecordingColor);
}

void AppSettings::SetSpectrumSettings(const SpectrumSettings& settings)
{
    writeSpectrum(QString(), settings);
}

void AppSettings::SetSpectrumSettingsMP(const SpectrumSettings& settings)
{
    writeSpectrum(QStringLiteral("MP"), settings);
}

// ---- fonts ------------------------------------------------------------------

// An invalid stored value (a reset font) counts as absent.
bool AppSettings::readFont(const QString& key, QFont& font) const
{
    // Returns false without touching the font when nothing is stored, so a caller can fill in its
    // fallback before or after the call.
    const QVariant stored = readValue(key);
    if (!stored.isValid())
        return false;
    font.fromString(stored.toString());
    return true;
}

// Font 1 falls back to the application font; the others get a family and size.
void AppSettings::GetFont(QFont& font, int n) const
{
    if (readFont(kFontKey.arg(n), font))
        return;
    if (n == 1) {
        // The result is not checked: with no application font stored either, the font stays as the
        // caller passed it.
        GetAppFont(font);
        return;
    }
    font.setFamily(kDefaultFontFamily);
    font.setPointSize(n == 4 ? 8 : 9);
}

void AppSettings::SetFont(const QFont& font, int n)
{
    writeValue(kFontKey.arg(n), font.toString());
}

bool AppSettings::GetAppFont(QFont& font) const
{
    return readFont(QT_EXT::Settings::kAppFontKey, font);
}

void AppSettings::SetAppFont(const QFont& font)
{
    writeValue(QT_EXT::Settings::kAppFontKey, font.toString());
}

void AppSettings::resetAppFont()
{
    // Writes an invalid value instead of removing the key; readFont takes both alike as "no font
    // stored".
    writeValue(QT_EXT::Settings::kAppFontKey, QVariant());
}

bool AppSettings::GetLyricsFont(QFont& font) const
{
    return readFont(kLyricsFontKey, font);
}

void AppSettings::SetLyricsFont(const QFont& font)
{
    writeValue(kLyricsFontKey, font.toString());
}

// ---- logins -----------------------------------------------------------------

void AppSettings::GetFtpLogin(FtpLogin& login) const
{
    login.host = readValue(kFtpHostKey).toString();
    login.userName = readValue(kFtpUserKey).toString();
    login.password = readValue(kFtpPasswordKey).toString();
}

void AppSettings::SetFtpLogin(const FtpLogin& login)
{
    writeValue(kFtpHostKey, login.host);
    writeValue(kFtpUserKey, login.userName);
    writeValue(kFtpPasswordKey, login.password);
}

// Not const, because reading may first move a password left in the INI file into the secret store.
// The move has to come before the digest is asked for, or the first call after it would find none.
// The password handed out is the digest, not the typed text.
void AppSettings::GetLastFMLogin(QString& userName, QString& password)
{
    userName = readValue(kLastFMUserKey).toString();
    moveOldLastFMPassword(userName);
    password = m_lastFMPasswords->digest(userName);
}

// A new user name drops the former user's digest from the store.
void AppSettings::SetLastFMLogin(const QString& userName, const QString& password)
{
    // Read before the new name is written, as afterwards nothing would tell whose digest is to be
    // dropped.
    const QString formerUserName = readValue(kLastFMUserKey).toString();
    if (formerUserName != userName)
        m_lastFMPasswords->store(formerUserName, QString());
    writeValue(kLastFMUserKey, userName);
    // An old password still in the file must go along, or the next GetLastFMLogin would move it
    // over the one stored here.
    removeValue(kLastFMPasswordKey);
    m_lastFMPasswords->store(userName, lastFMDigest(password));
}

// An older version kept the digest, or the password as typed, in the file.
void AppSettings::moveOldLastFMPassword(const QString& userName)
{
    const QVariant stored = readValue(kLastFMPasswordKey);
    if (!stored.isValid())
        return;
    removeValue(kLastFMPasswordKey);
    // The key has just been removed from the file and the value lives on only in this local copy,
    // so the move happens once and later calls return at the test above.
    m_lastFMPasswords->store(userName, lastFMDigest(stored.toString()));
}

bool AppSettings::hasLastFMLogin()
{
    QString userName;
    QString password;
    GetLastFMLogin(userName, password);
    return !userName.isEmpty() && !password.isEmpty();
}

bool AppSettings::hasLastFMSession() const
{
    return !GetLastFMSessionKey().isEmpty();
}

// The names of the keys, not their values. The library adds its own, so that a credential key it
// gains later is included here without a change.
QStringList AppSettings::secretKeys()
{
    return QStringList{kFtpPasswordKey, kLastFMPasswordKey, QStringLiteral("LastFMSessionKey")}
        + QT_EXT::NetworkAccessManager::credentialKeys();
}

// ---- recording folders ------------------------------------------------------

// A relative folder lies under the program folder, so that nothing is made
// relative to whatever the working folder happens to be.
QString AppSettings::recordingFolder(const QString& key, const QString& sub) const
{
    QString folder = readValue(key).toString();
    // No folder chosen: nothing is created, and the empty result makes the two Get methods take
    // the default folder. The sub-folder methods pass it on as it is, so their callers have to
    // deal with it.
    if (folder.isEmpty())
        return folder;
    if (QDir::isRelativePath(folder))
        folder = appFilePath(folder);
    if (!sub.isEmpty()) {
        // Cleaned in a copy, since validFolderName changes its argument, and before it is joined,
        // so that the sub-folder stays below the recording folder. A setting of "Recordings" with
        // the sub-folder "Jazz" ends up as "Recordings\Jazz" below the program folder.
        QString name = sub;
        validFolderName(name);
        folder = joinPath(folder, name);
    }
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString AppSettings::musicRecordingSubFolder(const QString& sub) const
{
    return recordingFolder(kMusicRecordingsKey, sub);
}

QString AppSettings::videoRecordingSubFolder(const QString& sub) const
{
    return recordingFolder(kVideoRecordingsKey, sub);
}

QString AppSettings::GetMusicRecordingsFolder() const
{
    const QString folder = recordingFolder(kMusicRecordingsKey, QString());
    return folder.isEmpty() ? defaultMusicRecordingsFolder(true) : folder;
}

QString AppSettings::GetVideoRecordingsFolder() const
{
    const QString folder = recordingFolder(kVideoRecordingsKey, QString());
    return folder.isEmpty() ? defaultVideoRecordingsFolder(true) : folder;
}

void AppSettings::SetMusicRecordingsFolder(const QString& folder)
{
    writeValue(kMusicRecordingsKey, folder);
}

void AppSettings::SetVideoRecordingsFolder(const QString& folder)
{
    writeValue(kVideoRecordingsKey, folder);
}

QString AppSettings::defaultRecordingsFolder(int csidl, const QString& portableName, bool create) const
{
    // A portable copy records into its data folder, for example "Music" there; an installed one
    // into a "Velmora" folder inside the user's own music or video folder. With create false the
    // path can be shown without making the folder.
    const QString folder =
        m_portable ? dataFilePath(portableName) : joinPath(Win::SHGetSpecialFolderPath(csidl), kApplication);
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QString AppSettings::defaultMusicRecordingsFolder(bool create) const
{
    return defaultRecordingsFolder(Win::CSIDL_MYMUSIC, QStringLiteral("Music"), create);
}

QString AppSettings::defaultVideoRecordingsFolder(bool create) const
{
    return defaultRecordingsFolder(Win::CSIDL_MYVIDEO, QStringLiteral("Videos"), create);
}

// ---- due dates --------------------------------------------------------------

void AppSettings::SetRefreshDate()
{
    SetRefreshDate(today());
}

void AppSettings::SetRefreshDate(const QDate& date)
{
    // Kept as text made by textDate, which GetRefreshDate reads back with dateFromText; the two
    // have to stay a matching pair.
    writeValue(kRefreshDateKey, textDate(date));
}

// With nothing stored the caller's date is left untouched; a text that cannot be read does
// overwrite it, with an invalid date. The return value tells whether the date may be used.
bool AppSettings::GetRefreshDate(QDate& date) const
{
    const QVariant stored = readValue(kRefreshDateKey);
    if (!stored.isValid())
        return false;
    const QString text = stored.toString();
    qCDebug(QT_EXT::lcSettings) << "AppSettings::GetRefreshDate" << text;
    date = dateFromText(text);
    return date.isValid();
}

bool AppSettings::hasRefreshDate() const
{
    QDate date;
    return GetRefreshDate(date);
}

bool AppSettings::isCleanUpEnabled() const
{
    return GetCleanUpOldRecordingsDays() > 0;
}

// Without a date of the last clean-up (or with one that cannot be read)
// the clean-up is due at once. A negative number of days counts as off.
bool AppSettings::isCleanUpDue() const
{
    const int days = GetCleanUpOldRecordingsDays();
    if (days <= 0)
        return false;
    const QDate last = dateFromText(GetCleanUpOldRecordingsDate());
    // The last day of the interval counts as due: a clean-up on 1 March with 30 days is due from
    // 31 March on.
    return !last.isValid() || today() >= last.addDays(days);
}

bool AppSettings::isOnlineBackupDue() const
{
    const uint days = GetBackupOnlineDays();
    if (days == 0 || !GetAutoBackupOnline())
        return false;
    QDate refreshed;
    // Unlike the clean-up, a backup without a readable refresh date is not due. With one, it is
    // due from the day itself: refreshed on 10 May with 7 days, it is due from 17 May.
    return GetRefreshDate(refreshed) && today() >= refreshed.addDays(days);
}

// Lets a caller replace the source of today's date, on which the due dates above depend. An empty
// function puts the system date back, because today() calls m_today without a test and an empty
// std::function would throw.
void AppSettings::setClock(std::function<QDate()> today)
{
    m_today = today ? std::move(today) : std::function<QDate()>(&QDate::currentDate);
}

QDate AppSettings::today() const
{
    return m_today();
}

// ---- language ---------------------------------------------------------------

// Kept in the shared file and in the signed-in account's, so that the
// language shows before and after the account's settings are in effect.
void AppSettings::SetLangFile(const QString& name)
{
    writeShared(kLangFileKey, name);
    if (!accountFolderName().isEmpty())
        writeValue(kLangFileKey, name);
}

QString AppSettings::GetLangFile() const
{
    const QString name = readValue(kLangFileKey).toString();
    // The account's language wins; the shared one stands in when the file in use has none.
    return name.isEmpty() ? readShared(kLangFileKey).toString() : name;
}

bool AppSettings::isEnglishLanguage() const
{
    return GetLangFile() == QLatin1String("English.lng");
}

void AppSettings::GetLanguageEntry(LanguageEntry& entry, int n) const
{
    entry.name = readValue(kLangNameKey.arg(n)).toString();
    entry.code = readValue(kLangCodeKey.arg(n)).toString();
}

void AppSettings::SetLanguageEntry(const LanguageEntry& entry, int n)
{
    writeValue(kLangNameKey.arg(n), entry.name);
    writeValue(kLangCodeKey.arg(n), entry.code);
}

// ---- recently chosen countries ----------------------------------------------

QStringList AppSettings::GetLastCountries(const QString& list) const
{
    QStringList countries;
    for (int n = 1; n <= kMaxLastCountries; ++n) {
        const QVariant country = readValue(lastCountryKey(list, n));
        // Stops at the first gap, so a country behind a missing number would not be seen.
        // SetLastCountries writes without gaps from 1 upwards and so keeps to this.
        if (!country.isValid())
            break;
        countries.append(country.toString());
    }
    return countries;
}

// Keys past the list's end keep what they held.
void AppSettings::SetLastCountries(const QStringList& countries, const QString& list)
{
    // Takes the first ten and ignores the rest. Together with addLastCountry, which puts the new
    // country in front, this drops the oldest: ten stored and one added make eleven, and the
    // eleventh is not written.
    const int count = qMin(countries.size(), kMaxLastCountries);
    for (int i = 0; i < count; ++i)
        writeValue(lastCountryKey(list, i + 1), countries.at(i));
}

// A country already in the list is not taken out, so it may stand twice.
void AppSettings::addLastCountry(const QString& country, const QString& list)
{
    QStringList countries = GetLastCountries(list);
    countries.prepend(country);
    SetLastCountries(countries, list);
}

// ---- composed keys ----------------------------------------------------------

QString AppSettings::appTitle()
{
    return QStringLiteral("Velmora 1.80");
}

void AppSettings::GetSearchHistory(SearchHistoryList& list) const
{
    GetSavedSearches(kSearchKey, list);
}

void AppSettings::SetSearchHistory(const SearchHistoryList& list)
{
    SetSavedSearches(kSearchKey, list, kMaxSearchHistory);
}

void AppSettings::ClearSearchHistory()
{
    writeValue(kSearchKey, QString());
}

void AppSettings::SetStationSortInfo(const QString& objectName, int column, int order)
{
    // Two numbers in one value: the column in the low 16 bits, the order in the high ones. Column
    // 3 with order 1 is stored as 65539, that is 65536 + 3.
    const uint packed = (uint(column) & 0xFFFFu) | (uint(order) << 16);
    writeValue(kSortInfoKey.arg(objectName), packed);
}

void AppSettings::GetStationSortInfo(const QString& objectName, int& column, int& order) const
{
    // The default is 0, and a value of 0 leaves column and order as they were, so the caller has
    // to set them to its own defaults before the call.
    const uint packed = readValue(kSortInfoKey.arg(objectName), 0u).toUInt();
    if (packed == 0)
        return;
    column = int(packed & 0xFFFFu);
    order = int(packed >> 16);
}

bool AppSettings::GetTreeExpandLastColumn(QWidget* list) const
{
    // The default of true must match the one in the toggle below, or the first toggle would not
    // change what the user sees.
    return readValue(kExpandLastColumnKey.arg(list->objectName()), true).toBool();
}

bool AppSettings::ToggleTreeExpandLastColumn(QWidget* list)
{
    return toggleValue(kExpandLastColumnKey.arg(list->objectName()), true);
}

void AppSettings::GetWebsites(SearchHistoryList& list) const
{
    for (int n = 1; n <= kMaxWebsites; ++n) {
        const QString address = readValue(kWebsiteKey.arg(n)).toString();
        // Goes on past an empty number, unlike the list of countries, so a website blanked in the
        // middle does not hide those behind it. The items are added to whatever the caller's list
        // already holds.
        if (address.isEmpty())
            continue;
        auto item = QSharedPointer<SearchHistory>::create();
        item->setText(address);
        item->touch();
        list.append(item);
    }
}

// Keys past the list's end keep what they held.
void AppSettings::SetWebsites(const SearchHistoryList& list)
{
    const int count = qMin(list.size(), kMaxWebsites);
    for (int i = 0; i < count; ++i)
        writeValue(kWebsiteKey.arg(i + 1), list.at(i)->text());
}
