#pragma once

#include "player/storage/databaseschema.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class SqliteException;

// Base of every database object: names the file through filePath, keeps
// the error text that the latest operation stored and copies the file to
// backups. Objects hold no connection between operations (see
// SqliteDatabaseConn), so every file is closed while no operation runs.
//
// Used only on the thread that made it; the program's objects on the GUI
// thread.
class SqliteDatabase : public QObject
{
    Q_OBJECT
public:
    explicit SqliteDatabase(QObject* parent = nullptr);
    ~SqliteDatabase() override;

    // Copies the file next to itself as "<name>_bak.sqlite", or as the
    // lowest free "<name>_bak<n>.sqlite" of 1 to 19 (all nineteen taken:
    // they are deleted and number 1 is made again). Answers the backup's
    // path; an existing target is never overwritten.
    virtual QString backup(bool numbered);
    virtual QString filePath();
    // The tables every file of this kind holds, and the shipped empty file
    // that takes the place of one without them; none by default. A file
    // that does not fit is neither read nor written.
    virtual DatabaseSchema schema() const;
    virtual QString emptyFilePath() const;
    // The message for a file that is not of this kind, or too large to be
    // one of the program's.
    virtual QString notOursText(const QString& path) const;
    // Throws the file's refusal (notOursText); why goes to the log.
    [[noreturn]] void refuse(const QString& why);
    // True the first time a path is asked for in this run.
    bool firstCheckOf(const QString& path) { return !m_checkedFiles.contains(path) && (m_checkedFiles << path, true); }
    // Checks the file now unless this object did already.
    void checkFile();
    // An object made for a job on another thread takes the checks of the
    // GUI thread's object: a damaged file is put right, with its box, there.
    QSet<QString> checkedFiles() const { return m_checkedFiles; }
    void addCheckedFiles(const QSet<QString>& paths) { m_checkedFiles += paths; }
    // Puts a copy of the shipped file in place of a damaged one (kept aside
    // as "<name>_damaged.sqlite", and said in a box) or of a missing one.
    // False when there is no empty file or the damaged one could not be
    // kept: it is never written over.
    bool replaceWithEmptyFile(const QString& path, bool damaged);

    QString errorText() const { return m_errorText; }
    void setErrorText(const QString& text) { m_errorText = text; }
    // Keeps the error text, and says it in a box the first time this object
    // meets it (on the GUI thread; a worker's caller shows errorText).
    void report(const SqliteException& e);
    bool hasError() const { return !m_errorText.isEmpty(); }
    void clearError() { m_errorText.clear(); }

private:
    static const int kMaxNumberedBackups = 19;

    // The source's path with ".sqlite" replaced by "<suffix>.sqlite"; a
    // path without ".sqlite" gets it appended, so the backup is never the
    // source itself.
    static QString backupPath(const QString& source, const QString& suffix);
    static QString numberedBackupPath(const QString& source);
    // Says that the damaged file was kept, and what took its place.
    static void reportDamaged(const QString& path, const QString& kept, bool replaced);

    QString m_errorText;
    QSet<QString> m_checkedFiles;
    QSet<QString> m_reportedErrors;
};
