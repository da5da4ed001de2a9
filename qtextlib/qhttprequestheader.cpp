#include "qtextlib/qhttprequestheader.h"

namespace QT_EXT {

QHttpRequestHeader::QHttpRequestHeader()
{
    setValid(false);
}

QHttpRequestHeader::QHttpRequestHeader(const QString& method, const QString& path, int majorVersion, int minorVersion)
{
    setRequest(method, path, majorVersion, minorVersion);
}

void QHttpRequestHeader::setRequest(const QString& method, const QString& path, int majorVersion, int minorVersion)
{
    m_method = method;
    m_path = path;
    m_major = majorVersion;
    m_minor = minorVersion;
    setValid(!method.isEmpty());
}

QString QHttpRequestHeader::firstLine() const
{
    // One call: a path with percent escapes must not be taken for placeholders.
    return QStringLiteral("%1 %2 HTTP/%3.%4").arg(m_method, m_path, QString::number(m_major), QString::number(m_minor));
}

} // namespace QT_EXT
