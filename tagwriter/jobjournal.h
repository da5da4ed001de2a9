#pragma once

#include "bassqt/song.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

// The tag jobs accepted and not yet done, kept in a file of the user's own
// so that a killed run loses none: the next start queues them again. Each
// job taken and each job done is one line appended in one write, so a kill
// leaves at most a last line cut short, which the next start ignores; that
// start writes the jobs left as a new file, renamed over the old one. Both
// threads use it (the GUI thread adds, the worker removes); every member is
// guarded by the mutex.
class JobJournal
{
public:
    using Entry = QPair<quint64, QStringList>;

    explicit JobJournal(const QString& path = defaultPath());

    // "tagjobs.json" in Lumaset's data folder.
    static QString defaultPath();
    QString path() const { return m_path; }

    // The jobs a former run left, oldest first. A file that cannot be read
    // as such lines is set aside under its name plus "_damaged".
    QList<Entry> load();
    // Keeps a job; returns its number for remove().
    quint64 add(const BASS::Song& song);
    void remove(quint64 id);

    static BASS::Song songOf(const QStringList& record);

private:
    static QStringList recordOf(const BASS::Song& song);
    static bool parse(const QByteArray& data, QList<Entry>* entries);
    void setAside();
    void rewrite(const QList<Entry>& entries);
    bool openForAppending();
    void append(const QByteArray& line);

    const QString m_path;
    QMutex m_mutex;
    QFile m_file;
    int m_open = 0;
    quint64 m_nextId = 1;
};
