/*
 * Keeps header pairs in the order they were added and turns them into message text and back.
 * Setting, reading and parsing all look names up through indexOf, which ignores letter case, so a
 * name set again keeps its old place. toString takes the first line from the subclass, while
 * parseLines expects only the lines after it and adds to the pairs already held.
 */
#include "qtextlib/qhttpheader.h"

namespace QT_EXT {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

void QHttpHeader::setValue(const QString& key, const QString& value)
{
    const int index = indexOf(key);
    if (index >= 0)
        m_values[index].second = value;
    else
        m_values.append(qMakePair(key, value));
}

QString QHttpHeader::value(const QString& key) const
{
    const int index = indexOf(key);
    return index >= 0 ? m_values.at(index).second : QString();
}

bool QHttpHeader::hasKey(const QString& key) const
{
    return indexOf(key) >= 0;
}

qint64 QHttpHeader::contentLength() const
{
    // An absent or non-numeric value gives 0, so only hasContentLength tells a missing length from
    // a length of zero.
    return value(QStringLiteral("Content-Length")).trimmed().toLongLong();
}

void QHttpHeader::setContentLength(qint64 length)
{
    setValue(QStringLiteral("Content-Length"), QString::number(length));
}

void QHttpHeader::setContentType(const QString& type)
{
    setValue(QStringLiteral("Content-Type"), type);
}

QString QHttpHeader::toString() const
{
    QString text = firstLine() + kLineEnd;
    for (const auto& pair : m_values)
        text += pair.first + QStringLiteral(": ") + pair.second + kLineEnd;
    return text + kLineEnd;
}

// Pairs read before a bad line stay in the list when this returns false.
bool QHttpHeader::parseLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if ((line.at(0) == QLatin1Char(' ') || line.at(0) == QLatin1Char('\t')) && !m_values.isEmpty()) {
            m_values.last().second += QLatin1Char(' ') + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return false;
        // A repeated name keeps its values together, as one list.
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        const int index = indexOf(key);
        // With "Accept: a" held, the line "accept: b" makes the value "a, b" under the first
        // spelling.
        if (index >= 0)
            m_values[index].second += QStringLiteral(", ") + value;
        else
            m_values.append(qMakePair(key, value));
    }
    return true;
}

int QHttpHeader::indexOf(const QString& key) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        if (m_values.at(i).first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace QT_EXT
