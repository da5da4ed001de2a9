#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace TestSupport {

// Takes the addresses of the given schemes that the desktop services would
// open, for as long as it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes);
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace TestSupport
