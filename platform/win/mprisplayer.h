#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Win {

// The program as a media player on the session bus, for the desktop's
// player applet and media keys. The window hands it what plays; requests
// from the bus come back as signals, so only the window's own commands
// are reachable. Every change is announced once; an unchanged value is
// not announced again. GUI thread only.
class MprisPlayer : public QObject
{
    Q_OBJECT
public:
    MprisPlayer(const QString& desktopEntry, QObject* parent = nullptr);
    ~MprisPlayer() override;

    // False without a session bus, or when another player holds the name.
    bool registerOnSessionBus();
    bool isRegistered() const { return m_registered; }

    void setPlaying(bool playing);
    // Playing but not heard: "Paused" while playing.
    void setPaused(bool paused);
    // An empty title clears the metadata.
    void setNowPlaying(const QString& station, const QString& artist, const QString& title);
    // 0.0 to 1.0.
    void setVolume(double volume);
    void setCanGoNext(bool can);
    void setCanGoPrevious(bool can);

    // What OpenUri takes: addresses of these schemes, and for "file" only
    // local files whose names end in one of the suffixes. The lists are
    // told on the bus as they are.
    void setOpenableUris(const QStringList& schemes, const QStringList& fileSuffixes, const QStringList& mimeTypes);
    QStringList supportedUriSchemes() const { return m_uriSchemes; }
    QStringList supportedMimeTypes() const { return m_mimeTypes; }
    // The address, or the local file's path; empty when it is not taken.
    QString openableUri(const QString& uri) const;

    QString desktopEntry() const { return m_desktopEntry; }
    QString playbackStatus() const;
    QVariantMap metadata() const { return m_metadata; }
    double volume() const { return m_volume; }
    bool canGoNext() const { return m_canGoNext; }
    bool canGoPrevious() const { return m_canGoPrevious; }

signals:
    void raiseRequested();
    void playPauseRequested();
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    // Already within 0.0 to 1.0.
    void volumeRequested(double volume);
    // An address of a scheme taken, or a local file's path.
    void openRequested(const QString& address);

private:
    void announce(const QString& property, const QVariant& value);

    QString m_desktopEntry;
    bool m_registered = false;
    bool m_playing = false;
    bool m_paused = false;
    QVariantMap m_metadata;
    double m_volume = 1.0;
    bool m_canGoNext = false;
    bool m_canGoPrevious = false;
    int m_trackNumber = 0;
    QStringList m_uriSchemes;
    QStringList m_fileSuffixes;
    QStringList m_mimeTypes;
};

} // namespace Win
