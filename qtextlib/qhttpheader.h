#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace QT_EXT {

// The header lines of an HTTP message as an ordered list of name and value
// pairs. Names keep the spelling they were set with and are looked up
// without regard to letter case; each name is held once.
// Threads: a value, used by one thread at a time.
class QHttpHeader
{
public:
    QHttpHeader() = default;
    virtual ~QHttpHeader() = default;
    QHttpHeader(const QHttpHeader&) = default;
    QHttpHeader& operator=(const QHttpHeader&) = default;

    bool isValid() const { return m_valid; }

    // Replaces the value of a name already present, in its place; otherwise
    // appends the pair.
    void setValue(const QString& key, const QString& value);
    // The value of the name; empty when absent.
    QString value(const QString& key) const;
    bool hasKey(const QString& key) const;
    QList<QPair<QString, QString>> values() const { return m_values; }

    bool hasContentLength() const { return hasKey(QStringLiteral("Content-Length")); }
    qint64 contentLength() const;
    void setContentLength(qint64 length);
    void setContentType(const QString& type);

    // The first line, each pair as "name: value" and the empty line, each
    // ended by CR LF.
    QString toString() const;

protected:
    virtual QString firstLine() const = 0;
    // Reads "name: value" lines (continuation lines join the line before);
    // false on a line without a colon.
    bool parseLines(const QStringList& lines);
    void setValid(bool valid) { m_valid = valid; }

private:
    int indexOf(const QString& key) const;

    QList<QPair<QString, QString>> m_values;
    bool m_valid = true;
};

} // namespace QT_EXT
