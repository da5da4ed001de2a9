#pragma once

#include <QObject>
#include <QString>

// Base of every database object: names the file through filePath, keeps
// the error text that the latest operation stored and copies the file to
// backups. Objects hold no connection between operations (see
// SqliteDatabaseConn), so every file is closed while no operation runs.
//
// GUI thread only.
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

    QString errorText() const { return m_errorText; }
    void setErrorText(const QString& text) { m_errorText = text; }
    bool hasError() const { return !m_errorText.isEmpty(); }
    void clearError() { m_errorText.clear(); }

private:
    static const int kMaxNumberedBackups = 19;

    // The source's path with ".sqlite" replaced by "<suffix>.sqlite"; a
    // path without ".sqlite" gets it appended, so the backup is never the
    // source itself.
    static QString backupPath(const QString& source, const QString& suffix);
    static QString numberedBackupPath(const QString& source);

    QString m_errorText;
};
