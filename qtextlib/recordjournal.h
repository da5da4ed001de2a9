#pragma once

#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

namespace QT_EXT {

// Jobs accepted and not yet done, each a record of fieldCount texts, kept
// in an owner-only file so that a killed run loses none: the next start
// takes them up again. Each job taken and each job done is one line
// appended in one write (["+", number, the texts] and ["-", number]), so a
// kill leaves at most a last line cut short, which the next load ignores;
// that load writes the jobs left as a new file, renamed over the old one.
// Any thread; every member is guarded by the mutex. Problems go to the
// log category the owner names.
class RecordJournal
{
public:
    using Entry = QPair<quint64, QStringList>;
    using Category = const QLoggingCategory& (*)();

    RecordJournal(const QString& path, int fieldCount, Category category);

    QString path() const { return m_path; }

    // The jobs a former run left, oldest first. A file that cannot be read
    // as such lines is set aside under its name plus "_damaged".
    QList<Entry> load();
    // The jobs the file holds now, read and left as it is: for a program
    // that reads what another writes. Empty for a file that does not read.
    QList<Entry> entries();
    // Keeps a job; returns its number for remove().
    quint64 add(const QStringList& record);
    void remove(quint64 id);
    // The file holds exactly these jobs from now on, written whole and
    // renamed over the old one; none removes it.
    void replace(const QList<QStringList>& records);

private:
    QByteArray addLine(quint64 id, const QStringList& record) const;
    bool parse(const QByteArray& data, QList<Entry>* entries) const;
    void setAside();
    void rewrite(const QList<Entry>& entries);
    bool openForAppending();
    void append(const QByteArray& line);

    const QString m_path;
    const int m_fieldCount;
    const Category m_category;
    QMutex m_mutex;
    QFile m_file;
    int m_open = 0;
    quint64 m_nextId = 1;
};

} // namespace QT_EXT
