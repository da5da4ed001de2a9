#pragma once

#include "qtextlib/qhttpheader.h"

#include <QString>

namespace QT_EXT {

// The request line ("METHOD path HTTP/major.minor") and header lines of
// one request of QHttp.
class QHttpRequestHeader : public QHttpHeader
{
public:
    // Invalid until a request line is set.
    QHttpRequestHeader();
    QHttpRequestHeader(const QString& method, const QString& path, int majorVersion = 1, int minorVersion = 1);

    void setRequest(const QString& method, const QString& path, int majorVersion = 1, int minorVersion = 1);
    QString method() const { return m_method; }
    QString path() const { return m_path; }
    int majorVersion() const { return m_major; }
    int minorVersion() const { return m_minor; }

protected:
    QString firstLine() const override;

private:
    QString m_method;
    QString m_path;
    int m_major = 1;
    int m_minor = 1;
};

} // namespace QT_EXT
