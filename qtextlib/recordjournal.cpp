/*
 * Keeps numbered text records in a file of JSON lines and rebuilds the list by replaying them in
 * order: a plus line puts a record in, a minus line takes it out. Adding and removing only append,
 * while load() and replace() write the whole file anew through a second file. load() also lifts
 * the number counter above the numbers still in use, so it belongs before the first add(). The
 * public calls that touch the file take the mutex, which is not recursive, so the private helpers
 * expect it held and must not lock it again.
 */
#include "qtextlib/recordjournal.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <cstdio>

namespace QT_EXT {

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

QByteArray doneLine(quint64 id)
{
    // JSON numbers are doubles here, so a job number survives the round trip exactly up to 2^53.
    return QJsonDocument(QJsonArray{QStringLiteral("-"), double(id)}).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

RecordJournal::RecordJournal(const QString& path, int fieldCount, Category category)
    : m_path(path)
    , m_fieldCount(fieldCount)
    , m_category(category)
{
}

QByteArray RecordJournal::addLine(quint64 id, const QStringList& record) const
{
    // The line has 2 + m_fieldCount items whatever the record's length, since parse() accepts no
    // other size. With three fields, number 7 and the texts a and b it becomes ["+",7,"a","b",""];
    // a fourth text would be dropped.
    QJsonArray line{QStringLiteral("+"), double(id)};
    for (int field = 0; field < m_fieldCount; ++field)
        line.append(record.value(field));
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// Only the last line may be cut short by a kill.
bool RecordJournal::parse(const QByteArray& data, QList<Entry>* entries) const
{
    const QList<QByteArray> lines = data.split('\n');
    // A file that ends with a newline splits into a last piece that is empty, so the last index
    // holds text only when the final line was cut before its newline.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QJsonArray line = QJsonDocument::fromJson(lines.at(i)).array();
        const QString kind = line.at(0).toString();
        const quint64 id = quint64(line.at(1).toDouble());
        if (kind == QLatin1String("+") && line.size() == 2 + m_fieldCount) {
            QStringList record;
            for (int field = 2; field < line.size(); ++field)
                record.append(line.at(field).toString());
            entries->append({id, record});
        } else if (kind == QLatin1String("-") && line.size() == 2) {
            // A minus line whose number is not in the list changes nothing and is no error.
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

QList<RecordJournal::Entry> RecordJournal::load()
{
    QMutexLocker lock(&m_mutex);
    // A leftover of a rewrite that was killed before its rename; the file under the real name
    // still counts.
    QFile::remove(m_path + QStringLiteral(".new"));
    QFile file(m_path);
    if (!file.exists())
        return {};
    QList<Entry> read;
    // One bad line before the last gives up the whole file: the entries read up to there are not
    // returned, but they stay in the copy set aside.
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
    // Drops the finished pairs and a cut last line, so that the next append starts on a line of
    // its own.
    rewrite(read);
    m_open = read.size();
    return read;
}

QList<RecordJournal::Entry> RecordJournal::entries()
{
    QMutexLocker lock(&m_mutex);
    QFile file(m_path);
    QList<Entry> read;
    if (!file.open(QIODevice::ReadOnly) || !parse(file.readAll(), &read))
        return {};
    return read;
}

void RecordJournal::setAside()
{
    const QString damaged = m_path + QStringLiteral("_damaged");
    qCWarning(m_category) << "RecordJournal: unreadable, set aside as" << damaged;
    // QFile::rename does not replace an existing file, so an earlier damaged copy has to go first;
    // only the latest is kept.
    QFile::remove(damaged);
    QFile::rename(m_path, damaged);
}

// A kill leaves one of the two files whole.
void RecordJournal::rewrite(const QList<Entry>& entries)
{
    // A handle left open could go on writing to the old file after the rename. The next append
    // opens the path again.
    m_file.close();
    const QString next = m_path + QStringLiteral(".new");
    QFile file(next);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.setPermissions(kOwnerOnly);
    for (int i = 0; written && i < entries.size(); ++i)
        written = file.write(addLine(entries.at(i).first, entries.at(i).second)) >= 0;
    // The writes are buffered, so a full disk may show only at the flush; its result must be known
    // before the old file is replaced.
    written = written && file.flush();
    file.close();
    // QFile::rename would refuse the existing target, hence std::rename. On failure the new file
    // is removed and the old one stays in use.
    if (!written || std::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) != 0) {
        qCWarning(m_category) << "RecordJournal: cannot replace" << m_path;
        QFile::remove(next);
    }
}

void RecordJournal::replace(const QList<QStringList>& records)
{
    QMutexLocker lock(&m_mutex);
    m_file.close();
    m_open = records.size();
    if (records.isEmpty()) {
        QFile::remove(m_path);
        return;
    }
    QList<Entry> entries;
    // The records get fresh numbers, which are not returned; entries() reads them back.
    for (const QStringList& record : records)
        entries.append({m_nextId++, record});
    const QFileInfo info(m_path);
    if (QDir().mkpath(info.absolutePath()))
        QFile::setPermissions(info.absolutePath(), kOwnerFolder);
    rewrite(entries);
}

bool RecordJournal::openForAppending()
{
    if (m_file.isOpen())
        return true;
    const QFileInfo info(m_path);
    if (QDir().mkpath(info.absolutePath()))
        QFile::setPermissions(info.absolutePath(), kOwnerFolder);
    m_file.setFileName(m_path);
    // Unbuffered hands each line to the system at once instead of keeping it in the process, where
    // a kill would lose it.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) && m_file.setPermissions(kOwnerOnly))
        return true;
    qCWarning(m_category) << "RecordJournal: cannot write" << m_path << m_file.errorString();
    m_file.close();
    return false;
}

// One write per line: a kill cuts at most this line.
void RecordJournal::append(const QByteArray& line)
{
    if (openForAppending() && m_file.write(line) != line.size())
        qCWarning(m_category) << "RecordJournal: cannot write" << m_path << m_file.errorString();
}

quint64 RecordJournal::add(const QStringList& record)
{
    QMutexLocker lock(&m_mutex);
    // The number is used up and returned even when the line cannot be written; that failure is
    // only logged.
    const quint64 id = m_nextId++;
    append(addLine(id, record));
    ++m_open;
    return id;
}

// Once no job is left, the file starts over empty.
void RecordJournal::remove(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    append(doneLine(id));
    // m_open counts calls, not numbers, so each job must be removed exactly once. After two adds
    // and two removes the four lines are cut to none; m_nextId runs on, so no number comes twice
    // in a run.
    if (--m_open <= 0 && m_file.isOpen())
        m_file.resize(0);
}

} // namespace QT_EXT
