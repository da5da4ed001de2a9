#pragma once

#include "bassqt/song.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

// The tag jobs accepted and not yet done, kept in a file of the user's own
// so that a killed run loses none: the next start queues them again. The
// file is replaced whole by a rename, so a kill leaves the old list or the
// new one, never half of one. Both threads use it (the GUI thread adds,
// the worker removes); every member is guarded by the mutex.
class JobJournal
{
public:
    using Entry = QPair<quint64, QStringList>;

    explicit JobJournal(const QString& path = defaultPath());

    // "tagjobs.json" in Lumaset's data folder.
    static QString defaultPath();
    QString path() const { return m_path; }

    // The jobs a former run left, oldest first. A file that cannot be read
    // as a list of jobs is set aside under its name plus "_damaged".
    QList<Entry> load();
    // Keeps a job; returns its number for remove().
    quint64 add(const BASS::Song& song);
    void remove(quint64 id);

    static BASS::Song songOf(const QStringList& record);

private:
    static QStringList recordOf(const BASS::Song& song);
    static bool parse(const QByteArray& data, QList<QStringList>* records);
    void setAside();
    void save();

    const QString m_path;
    QMutex m_mutex;
    QList<Entry> m_entries;
    quint64 m_nextId = 1;
};
