#include "tagwriter/jobjournal.h"

#include "tagwriter/logcategories.h"
#include "tagwriter/trackinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cstdio>

namespace {

const QString kJournalName = QStringLiteral("tagjobs.json");
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

} // namespace

JobJournal::JobJournal(const QString& path)
    : m_path(path)
{
}

QString JobJournal::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kJournalName);
}

QStringList JobJournal::recordOf(const BASS::Song& song)
{
    QStringList record = TrackInfo::emptyRecord();
    record[TrackInfo::Artist] = song.GetArtist();
    record[TrackInfo::Title] = song.GetTitle(false);
    record[TrackInfo::Album] = song.GetAlbum();
    record[TrackInfo::CoverArt] = song.GetCoverArt();
    record[TrackInfo::Comment] = song.GetComment();
    record[TrackInfo::Lyrics] = song.GetLyrics();
    record[TrackInfo::File] = song.GetFile();
    return record;
}

BASS::Song JobJournal::songOf(const QStringList& record)
{
    TrackInfo job;
    job.setRecord(record);
    return job.toSong();
}

bool JobJournal::parse(const QByteArray& data, QList<QStringList>* records)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue& job : document.array()) {
        if (!job.isArray() || job.toArray().size() != TrackInfo::FieldCount)
            return false;
        QStringList record;
        for (const QJsonValue& text : job.toArray()) {
            if (!text.isString())
                return false;
            record.append(text.toString());
        }
        records->append(record);
    }
    return true;
}

QList<JobJournal::Entry> JobJournal::load()
{
    QMutexLocker lock(&m_mutex);
    QFile::remove(m_path + QStringLiteral(".new"));
    QFile file(m_path);
    if (!file.exists())
        return {};
    QList<QStringList> records;
    if (!file.open(QIODevice::ReadOnly) || !parse(file.readAll(), &records)) {
        file.close();
        setAside();
        return {};
    }
    for (const QStringList& record : qAsConst(records))
        m_entries.append({m_nextId++, record});
    return m_entries;
}

void JobJournal::setAside()
{
    const QString damaged = m_path + QStringLiteral("_damaged");
    qCWarning(lcTagJobs) << "JobJournal: unreadable, set aside as" << damaged;
    QFile::remove(damaged);
    QFile::rename(m_path, damaged);
}

quint64 JobJournal::add(const BASS::Song& song)
{
    QMutexLocker lock(&m_mutex);
    const quint64 id = m_nextId++;
    m_entries.append({id, recordOf(song)});
    save();
    return id;
}

void JobJournal::remove(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == id) {
            m_entries.removeAt(i);
            save();
            return;
        }
    }
}

// Written beside, then renamed over: the rename is the moment the list changes.
void JobJournal::save()
{
    const QFileInfo info(m_path);
    if (QDir().mkpath(info.absolutePath()))
        QFile::setPermissions(info.absolutePath(), kOwnerFolder);
    QJsonArray jobs;
    for (const Entry& entry : qAsConst(m_entries))
        jobs.append(QJsonArray::fromStringList(entry.second));
    const QString next = m_path + QStringLiteral(".new");
    QFile file(next);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(kOwnerOnly) ||
        file.write(QJsonDocument(jobs).toJson(QJsonDocument::Compact)) < 0 || !file.flush()) {
        qCWarning(lcTagJobs) << "JobJournal: cannot write" << next << file.errorString();
        file.remove();
        return;
    }
    file.close();
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) != 0)
        qCWarning(lcTagJobs) << "JobJournal: cannot replace" << m_path;
}
