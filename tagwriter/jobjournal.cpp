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

QByteArray addLine(quint64 id, const QStringList& record)
{
    QJsonArray line{QStringLiteral("+"), double(id)};
    for (const QString& text : record)
        line.append(text);
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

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

// Lines of ["+", number, seven texts] for a job taken and ["-", number] for
// a job done. Only the last line may be cut short by a kill.
bool JobJournal::parse(const QByteArray& data, QList<Entry>* entries)
{
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QJsonArray line = QJsonDocument::fromJson(lines.at(i)).array();
        const QString kind = line.at(0).toString();
        const quint64 id = quint64(line.at(1).toDouble());
        if (kind == QLatin1String("+") && line.size() == 2 + TrackInfo::FieldCount) {
            QStringList record;
            for (int field = 2; field < line.size(); ++field)
                record.append(line.at(field).toString());
            entries->append({id, record});
        } else if (kind == QLatin1String("-") && line.size() == 2) {
            for (int e = 0; e < entries->size(); ++e) {
                if (entries->at(e).first == id) {
                    entries->removeAt(e);
                    break;
                }
            }
        } else if (i != lines.size() - 1) {
            return false;
        }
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
    QList<Entry> read;
    if (!file.open(QIODevice::ReadOnly) || !parse(file.readAll(), &read)) {
        file.close();
        setAside();
        return {};
    }
    file.close();
    // The numbers stay: should the new file not be written, the old one
    // goes on with them.
    for (const Entry& entry : qAsConst(read))
        m_nextId = qMax(m_nextId, entry.first + 1);
    rewrite(read);
    m_open = read.size();
    return read;
}

void JobJournal::setAside()
{
    const QString damaged = m_path + QStringLiteral("_damaged");
    qCWarning(lcTagJobs) << "JobJournal: unreadable, set aside as" << damaged;
    QFile::remove(damaged);
    QFile::rename(m_path, damaged);
}

// The jobs left, as a new file renamed over the old one: a kill leaves one
// of the two whole.
void JobJournal::rewrite(const QList<Entry>& entries)
{
    m_file.close();
    const QString next = m_path + QStringLiteral(".new");
    QFile file(next);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.setPermissions(kOwnerOnly);
    for (int i = 0; written && i < entries.size(); ++i)
        written = file.write(addLine(entries.at(i).first, entries.at(i).second)) >= 0;
    written = written && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) != 0) {
        qCWarning(lcTagJobs) << "JobJournal: cannot replace" << m_path;
        QFile::remove(next);
    }
}

bool JobJournal::openForAppending()
{
    if (m_file.isOpen())
        return true;
    const QFileInfo info(m_path);
    if (QDir().mkpath(info.absolutePath()))
        QFile::setPermissions(info.absolutePath(), kOwnerFolder);
    m_file.setFileName(m_path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) && m_file.setPermissions(kOwnerOnly))
        return true;
    qCWarning(lcTagJobs) << "JobJournal: cannot write" << m_path << m_file.errorString();
    m_file.close();
    return false;
}

// One write per line: a kill cuts at most this line.
void JobJournal::append(const QByteArray& line)
{
    if (openForAppending() && m_file.write(line) != line.size())
        qCWarning(lcTagJobs) << "JobJournal: cannot write" << m_path << m_file.errorString();
}

quint64 JobJournal::add(const BASS::Song& song)
{
    QMutexLocker lock(&m_mutex);
    const quint64 id = m_nextId++;
    append(addLine(id, recordOf(song)));
    ++m_open;
    return id;
}

// Once no job is left, the file starts over empty.
void JobJournal::remove(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    append(QJsonDocument(QJsonArray{QStringLiteral("-"), double(id)}).toJson(QJsonDocument::Compact) + '\n');
    if (--m_open <= 0 && m_file.isOpen())
        m_file.resize(0);
}
