#pragma once

#include "qtextlib/qhttpheader.h"

#include <QString>

namespace QT_EXT {

// The status line and header lines of a server's answer, as QHttp read
// them. A default one, or one whose status line does not parse, is invalid.
class QHttpResponseHeader : public QHttpHeader
{
public:
    QHttpResponseHeader();
    // The header text up to the empty line, lines ended by CR LF or LF.
    explicit QHttpResponseHeader(const QString& text);

    int statusCode() const { return m_statusCode; }
    QString reasonPhrase() const { return m_reasonPhrase; }
    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }

protected:
    QString firstLine() const override;

private:
    bool parseStatusLine(const QString& line);

    int m_statusCode = 0;
    QString m_reasonPhrase;
    int m_major = 1;
    int m_minor = 1;
};

} // namespace QT_EXT
