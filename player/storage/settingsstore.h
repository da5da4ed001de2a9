#pragma once

#include "qtextlib/settingsbackend.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// The program's INI files held in memory. A read answers from memory (a
// file is parsed at its first use); a write changes memory at once and
// marks its file. A writer thread puts a marked file on disk once writes to
// it have paused for kQuietMs (at the latest kLongestDelayMs after its
// first unsaved change), or at once on flush(). A file is saved whole into
// a new owner-only file that is renamed over the old one, so a reader, a
// crash or a kill finds the old file or the new one, never a part.
//
// A file that cannot be saved keeps its values in memory; they go to disk
// with the next change of that file or the next flush(). The failure is
// reported once per file and run: in the log and by signal_saveFailed.
// Files replaced or removed behind the store's back are read again after
// reload(); nothing looks at the disk between two reads. The temporary
// files of a save that a kill cut off are removed at the file's first read.
//
// Any thread may call any member. m_mutex guards m_files and the writer's
// state below it; the writer holds it only to copy a file's values and to
// note the outcome, never while it writes. Signals are emitted from the
// writer thread.
class SettingsStore : public QObject, public QT_EXT::SettingsBackend
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 200;
    static constexpr int kLongestDelayMs = 2000;

    explicit SettingsStore(QObject* parent = nullptr);
    // Saves what is pending, then ends the writer.
    ~SettingsStore() override;

    QVariant value(const QString& path, const QString& key, const QVariant& defaultValue) override;
    // Writing the value a key holds already changes nothing.
    void setValue(const QString& path, const QString& key, const QVariant& value) override;
    // The key and every key below it ("key/...").
    void remove(const QString& path, const QString& key);

    // Saves every file with unsaved changes, also one whose last save
    // failed, before it returns; true when all of them are on disk.
    bool flush();
    // Every file is parsed again at its next use; changes not yet saved
    // stay on top of what the disk holds. Callers flush before they replace
    // a file, so that no save lands over their copy.
    void reload();
    // The files whose save failed in this run.
    QStringList failedFiles() const;

signals:
    // A file was written.
    void signal_saved(const QString& path);
    // A file could not be written; once per file and run.
    void signal_saveFailed(const QString& path, const QString& error);

private:
    struct IniFile
    {
        QMap<QString, QVariant> values;
        bool loaded = false;
        // Counts the changes; what was last tried and what the disk holds.
        quint64 version = 0;
        quint64 attempted = 0;
        quint64 saved = 0;
        // Each key changed since the disk last took the file, with the
        // change's version: what a reload puts back on top.
        QHash<QString, quint64> unsaved;
        QElapsedTimer lastChange;
        QElapsedTimer firstUnsaved;
        bool flushWanted = false;
        bool reported = false;
        // Read once in this run: reloads keep its leftovers swept.
        bool swept = false;
    };

    // The mutex is held by the callers of these.
    IniFile& loadedFile(const QString& path);
    void changed(IniFile& file, const QString& key);
    bool isDue(const IniFile& file) const;
    // The first file to save now; otherwise empty, with the milliseconds
    // until one is due (-1: none).
    QString nextDueFile(int& waitMs) const;
    bool isFlushing() const;

    static QMap<QString, QVariant> readFile(const QString& path);
    static void removeLeftoverTemporaries(const QString& path);
    // False with the reason when the file could not be replaced.
    bool writeFile(const QString& path, const QMap<QString, QVariant>& values, QString& error) const;
    void runWriter();
    void saveFile(std::unique_lock<std::mutex>& lock, const QString& path);
    void noteOutcome(const QString& path, quint64 version, bool saved, const QString& error);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<QString, IniFile> m_files;
    QString m_saving;
    bool m_stopping = false;
    std::thread m_writer;
};
