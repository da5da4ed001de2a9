#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class AppStream;
class QUrl;

// Finds station logos in the Logos folder of the data folder, where every
// downloaded logo is cached, and keeps the last logo found for its owner (a
// stream controller or the main window), which hears of each through
// signal_logoFound. GUI thread only.
class HttpLogo : public QObject
{
    Q_OBJECT
public:
    explicit HttpLogo(QObject* parent);

    // The cache file of a logo location: empty for an empty text, a
    // resource image of the program unchanged.
    static QString localLogoPath(const QString& url);
    // The Logos folder's file named by the last segment of the address's
    // path; the folder itself when the path ends in "/".
    static QString cacheFilePath(const QUrl& url);

    QPixmap logo() const { return m_logo; }
    bool hasLogo() const { return !m_logo.isNull(); }
    // A reused stream controller starts without its last station's logo.
    void clearLogo() { m_logo = QPixmap(); }

signals:
    // The loader, the station id, the stream asked for (may be null) and the picture.
    void signal_logoFound(HttpLogo* loader, QString stationId, AppStream* stream, QPixmap logo);

private:
    QPixmap m_logo;
};
