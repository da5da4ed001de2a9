/*
 * Holds INI files in memory and saves their changes from a background thread. Reads and writes
 * work on the copy that loadedFile() provides, under one mutex; changed() raises the file's
 * version and wakes the writer. The writer saves a file once it has been quiet long enough, has
 * waited too long or is wanted by a flush, and it releases the mutex during the disk write.
 * Comparing version, attempted and saved tells which changes are new, tried or stored.
 */
#include "player/storage/settingsstore.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

SettingsStore::SettingsStore(QObject* parent)
    : QObject(parent)
    , m_writer([this] { runWriter(); })
{
}

SettingsStore::~SettingsStore()
{
    // Must come before m_stopping is set: the writer leaves its loop on that mark without saving
    // what is left.
    flush();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_writer.join();
}

// ---- reads and writes ---------------------------------------------------------

QVariant SettingsStore::value(const QString& path, const QString& key, const QVariant& defaultValue)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const QMap<QString, QVariant>& values = loadedFile(path).values;
    const auto found = values.constFind(key);
    return found == values.constEnd() ? defaultValue : found.value();
}

void SettingsStore::setValue(const QString& path, const QString& key, const QVariant& value)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    IniFile& file = loadedFile(path);
    const auto found = file.values.constFind(key);
    if (found != file.values.constEnd() && found.value() == value)
        return;
    file.values.insert(key, value);
    changed(file, key);
}

void SettingsStore::remove(const QString& path, const QString& key)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    IniFile& file = loadedFile(path);
    const QString below = key + QLatin1Char('/');
    QStringList gone;
    // Keys with a common beginning lie together in the sorted map, but not only the wanted ones:
    // for "View" the walk meets "View-2" between "View" and "View/Width", so it skips that one
    // rather than stopping.
    for (auto it = file.values.lowerBound(key); it != file.values.end() && it.key().startsWith(key); ++it) {
        if (it.key() == key || it.key().startsWith(below))
            gone.append(it.key());
    }
    for (const QString& name : qAsConst(gone)) {
        file.values.remove(name);
        changed(file, name);
    }
}

// A reload keeps the values in memory until the file is parsed again: the
// unsaved keys are taken from them.
SettingsStore::IniFile& SettingsStore::loadedFile(const QString& path)
{
    IniFile& file = m_files[path];
    if (file.loaded)
        return file;
    // Done once per file and not after a reload, when the writer may be at work on a temporary of
    // its own with the mutex released.
    if (!file.swept) {
        removeLeftoverTemporaries(path);
        file.swept = true;
    }
    QMap<QString, QVariant> values = readFile(path);
    // An unsaved key wins over the disk: if Volume was set to 70 and the file says 50, 70 stays.
    // One missing from memory was removed there, so it is taken out of the fresh values too.
    for (auto it = file.unsaved.cbegin(); it != file.unsaved.cend(); ++it) {
        const auto kept = file.values.constFind(it.key());
        if (kept == file.values.constEnd())
            values.remove(it.key());
        else
            values.insert(it.key(), kept.value());
    }
    file.values = values;
    file.loaded = true;
    return file;
}

// The writer is woken only when a file becomes unsaved: it times the
// quiet period itself.
void SettingsStore::changed(IniFile& file, const QString& key)
{
    // Compared with the last attempt, not the last success. With both at 4, a change makes version
    // 5 and starts the longest delay; the next makes 6 and only restarts the quiet period.
    const bool wasSaved = file.version == file.attempted;
    ++file.version;
    file.unsaved.insert(key, file.version);
    file.lastChange.start();
    if (!wasSaved)
        return;
    file.firstUnsaved.start();
    m_wake.notify_one();
}

QMap<QString, QVariant> SettingsStore::readFile(const QString& path)
{
    QMap<QString, QVariant> values;
    const QSettings file(path, QSettings::IniFormat);
    const QStringList keys = file.allKeys();
    for (const QString& key : keys)
        values.insert(key, file.value(key));
    return values;
}

// A save killed between its temporary file and the rename leaves the
// temporary ("<name>.XXXXXX"), and QSettings's own beside it with a second
// such ending. At the file's first read nothing writes it: the program
// runs once, and the writer saves only files that were read.
void SettingsStore::removeLeftoverTemporaries(const QString& path)
{
    const QFileInfo target(path);
    // For "a.ini" this matches "a.ini.Ab12Cd" and "a.ini.Ab12Cd.Ef34Gh" but not "a.ini.bak", which
    // the wildcard below lets through.
    const QRegularExpression leftover(QStringLiteral("\\A%1(\\.[A-Za-z0-9]{6}){1,2}\\z")
                                          .arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.dir();
    const QStringList names = folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!leftover.match(name).hasMatch())
            continue;
        qCDebug(QT_EXT::lcSettings) << "SettingsStore removes the leftover" << name;
        QFile::remove(folder.filePath(name));
    }
}

void SettingsStore::reload()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& entry : m_files)
        entry.second.loaded = false;
}

QStringList SettingsStore::failedFiles() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    QStringList failed;
    for (const auto& entry : m_files) {
        if (entry.second.reported)
            failed.append(entry.first);
    }
    return failed;
}

// ---- saving -------------------------------------------------------------------

bool SettingsStore::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::map<QString, quint64> wanted;
    for (auto& entry : m_files) {
        if (entry.second.version > entry.second.saved) {
            entry.second.flushWanted = true;
            wanted.emplace(entry.first, entry.second.version);
        }
    }
    // With nothing new to save, a running save may still have its signals to send, so that is
    // waited for too.
    if (wanted.empty() && m_saving.isEmpty())
        return true;
    m_wake.notify_one();
    m_done.wait(lock, [this] { return !isFlushing(); });
    // Only changes made before the call count: a file at version 7 then needs saved to reach 7,
    // whatever was added while waiting.
    return std::all_of(wanted.cbegin(), wanted.cend(),
                       [this](const auto& entry) { return m_files.at(entry.first).saved >= entry.second; });
}

bool SettingsStore::isFlushing() const
{
    if (!m_saving.isEmpty())
        return true;
    return std::any_of(m_files.cbegin(), m_files.cend(), [](const auto& entry) { return entry.second.flushWanted; });
}

// A failed save is tried again at the next change or flush, not in a loop.
bool SettingsStore::isDue(const IniFile& file) const
{
    if (file.flushWanted)
        return file.version > file.saved;
    return file.version > file.attempted
        && (file.lastChange.elapsed() >= kQuietMs || file.firstUnsaved.elapsed() >= kLongestDelayMs);
}

QString SettingsStore::nextDueFile(int& waitMs) const
{
    waitMs = -1;
    for (const auto& entry : m_files) {
        const IniFile& file = entry.second;
        if (isDue(file))
            return entry.first;
        if (file.version <= file.attempted)
            continue;
        const qint64 wait =
            qMin(kQuietMs - file.lastChange.elapsed(), kLongestDelayMs - file.firstUnsaved.elapsed());
        waitMs = waitMs < 0 ? int(wait) : qMin(waitMs, int(wait));
    }
    return QString();
}

void SettingsStore::runWriter()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        int waitMs = -1;
        const QString path = nextDueFile(waitMs);
        if (!path.isEmpty())
            saveFile(lock, path);
        else if (waitMs < 0)
            m_wake.wait(lock);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(qMax(waitMs, 1)));
    }
}

// The signals go out before a flush that waits for this save returns.
void SettingsStore::saveFile(std::unique_lock<std::mutex>& lock, const QString& path)
{
    // Reads the file again if a reload was asked for, so that values changed on disk are merged in
    // before the whole file is replaced.
    IniFile& file = loadedFile(path);
    const QMap<QString, QVariant> values = file.values;
    const quint64 version = file.version;
    // Marked before the write, so that a change made during it counts as new.
    file.attempted = version;
    // Cleared before the outcome is known, which lets a flush return false after a failed save
    // instead of waiting on.
    file.flushWanted = false;
    m_saving = path;
    lock.unlock();
    QString error;
    const bool saved = writeFile(path, values, error);
    lock.lock();
    IniFile& after = m_files[path];
    const bool report = !saved && !after.reported;
    after.reported = after.reported || report;
    if (saved) {
        after.saved = qMax(after.saved, version);
        auto it = after.unsaved.begin();
        // After writing version 8, a key last changed at 6 is settled, while one changed at 9
        // during the write stays unsaved and survives a reload.
        while (it != after.unsaved.end()) {
            if (it.value() <= version)
                it = after.unsaved.erase(it);
            else
                ++it;
        }
        // A flush may have asked during the write for just the version now saved. Left set, the
        // mark would not make the file due again, and that flush would go on waiting.
        after.flushWanted = after.flushWanted && after.version > after.saved;
    }
    // The mutex is free while the signals go out, so a slot called directly can read settings
    // without a deadlock. It must not call flush(), which would wait for this very save to end.
    lock.unlock();
    noteOutcome(path, version, saved, report ? error : QString());
    lock.lock();
    m_saving.clear();
    m_done.notify_all();
}

void SettingsStore::noteOutcome(const QString& path, quint64 version, bool saved, const QString& error)
{
    if (saved) {
        qCDebug(QT_EXT::lcSettings) << "SettingsStore saved" << path << "change" << version;
        emit signal_saved(path);
        return;
    }
    if (error.isEmpty())
        return;
    qCWarning(QT_EXT::lcSettings).noquote() << "SettingsStore cannot save" << path << "-" << error
                                            << "- the changes stay in memory for a later save";
    emit signal_saveFailed(path, error);
}

// The settings hold passwords: a file found readable by others is made
// owner-only before anything is copied from it, and the temporary file
// beside it is owner-only from its first byte. QSettings writes that, and
// it replaces the target in one rename.
bool SettingsStore::writeFile(const QString& path, const QMap<QString, QVariant>& values, QString& error) const
{
    const QFileInfo target(path);
    if (target.exists())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QT_EXT::Settings::prepareIniWrite(path);
    QDir().mkpath(target.path());
    // Placed in the target's own folder, because a rename can replace a file in one step only
    // within one file system. Its destructor removes it on the early returns.
    QTemporaryFile temporary(target.path() + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        error = temporary.errorString();
        return false;
    }
    temporary.close();
    {
        QSettings file(temporary.fileName(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        // Writes now, so that status() shows a failure before the target is replaced.
        file.sync();
        if (file.status() != QSettings::NoError) {
            error = tr("the file could not be written");
            return false;
        }
    }
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
