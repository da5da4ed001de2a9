#pragma once

#include <QObject>
#include <QString>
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
    // An empty title clears the metadata.
    void setNowPlaying(const QString& station, const QString& artist, const QString& title);
    // 0.0 to 1.0.
    void setVolume(double volume);
    void setCanGoNext(bool can);
    void setCanGoPrevious(bool can);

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

private:
    void announce(const QString& property, const QVariant& value);

    QString m_desktopEntry;
    bool m_registered = false;
    bool m_playing = false;
    QVariantMap m_metadata;
    double m_volume = 1.0;
    bool m_canGoNext = false;
    bool m_canGoPrevious = false;
    int m_trackNumber = 0;
};

} // namespace Win
