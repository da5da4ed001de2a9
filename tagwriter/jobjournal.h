#pragma once

#include "bassqt/song.h"
#include "qtextlib/recordjournal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The tag jobs accepted and not yet done, kept in a file of the user's own
// so that a killed run loses none: the next start queues them again (the
// file's form is RecordJournal's, a job's record the seven texts of
// TrackInfo). Both threads use it (the GUI thread adds, the worker
// removes); the journal guards itself.
class JobJournal
{
public:
    using Entry = QT_EXT::RecordJournal::Entry;

    explicit JobJournal(const QString& path = defaultPath());

    // "tagjobs.json" in Lumaset's data folder.
    static QString defaultPath();
    QString path() const { return m_journal.path(); }

    // The jobs a former run left, oldest first. A file that cannot be read
    // as such lines is set aside under its name plus "_damaged".
    QList<Entry> load() { return m_journal.load(); }
    // Keeps a job; returns its number for remove().
    quint64 add(const BASS::Song& song) { return m_journal.add(recordOf(song)); }
    void remove(quint64 id) { m_journal.remove(id); }

    static BASS::Song songOf(const QStringList& record);

private:
    static QStringList recordOf(const BASS::Song& song);

    QT_EXT::RecordJournal m_journal;
};
