/*
 * Splits the text of an answer into lines, reads the first as the status line and leaves the rest
 * to the base class; the header is valid only when both parts parse.
 */
#include "qtextlib/qhttpresponseheader.h"

#include <QRegularExpression>

namespace QT_EXT {

QHttpResponseHeader::QHttpResponseHeader()
{
    setValid(false);
}

QHttpResponseHeader::QHttpResponseHeader(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The && order matters: takeFirst removes the status line before parseLines sees the list.
    setValid(!lines.isEmpty() && parseStatusLine(lines.takeFirst()) && parseLines(lines));
}

QString QHttpResponseHeader::firstLine() const
{
    return QStringLiteral("HTTP/%1.%2 %3 %4").arg(m_major).arg(m_minor).arg(m_statusCode).arg(m_reasonPhrase);
}

bool QHttpResponseHeader::parseStatusLine(const QString& line)
{
    // The reason is optional: "HTTP/1.1 200" parses and leaves an empty phrase.
    static const QRegularExpression statusLine(QStringLiteral("^HTTP/(\\d)\\.(\\d) (\\d{3})(?: (.*))?$"));
    const QRegularExpressionMatch match = statusLine.match(line.trimmed());
    if (!match.hasMatch())
        return false;
    m_major = match.captured(1).toInt();
    m_minor = match.captured(2).toInt();
    m_statusCode = match.captured(3).toInt();
    m_reasonPhrase = match.captured(4).trimmed();
    return true;
}

} // namespace QT_EXT
