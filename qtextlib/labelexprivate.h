#pragma once

#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace QT_EXT {

class LabelEx;

// The download side of a LabelEx: the HTTP client, the running requests
// and the cache of fetched pictures. GUI thread only.
class LabelExPrivate : public QObject
{
    Q_OBJECT
public:
    explicit LabelExPrivate(LabelEx* label);

    QHttpExt& http() { return m_http; }
    void setCacheFolder(const QString& folder, bool hashNames);
    // Serves the address from the cache when it holds it, else downloads it.
    void setWebImage(const QString& address, int width, int height);
    // Aborted requests may report at once: they count for nothing.
    void cancel();

protected slots:
    void slot_Finished(const QHttpExt::httpInfo* record);

private:
    friend class LabelEx;

    // Empty when the address gets no cache file.
    QString cachePathFor(const QString& address) const;
    void download(const QString& address);
    void showDownloaded(const QByteArray& bytes);

    LabelEx* m_label;
    bool m_hashNames = false;
    QString m_cachePath;
    QString m_cacheFolder;
    QHttpExt m_http;
    QMap<int, QString> m_requests;
};

} // namespace QT_EXT
