#pragma once

#include "bassqt/cmetadata.h"
#include "qtextlib/qhttpext.h"

#include <QObject>
#include <QString>
#include <QTimer>

// Polls the Live365 site for the page and the playlist of one station and
// reports the station's name and the song on the air; the next requests
// follow after the seconds each playlist reply names.
// Threads: setStationUrl may come from a stream's connect thread; the
// handle it stores is read only after the queued start has reached the
// object's own thread, which does all the rest.
class Live365MetaData : public QObject
{
    Q_OBJECT
public:
    explicit Live365MetaData(QObject* parent);
    ~Live365MetaData() override;

    // The station is the address's "stationid=" value, else the whole address.
    void setStationUrl(const QString& url);
    // Ends the polling and the pending requests.
    void stop();

    // The station page first, then the playlist.
    virtual void requestPlaylist();
    virtual void requestStationPage();
    virtual void parsePlaylist(const QString& text);
    virtual void parseStationPage(const QString& text);

signals:
    void signal_updateMetaData(BASS::CMetaData metaData);
    void signal_updateStation(QString name);
    void signal_startTimer();

public slots:
    void slot_startTimer();
    void slot_metaDataTimerUpdate();
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* info);

private:
    QT_EXT::QHttpExt m_http;
    QTimer m_timer;
    QString m_stationHandle;
    int m_metaDataSeconds = 0;
    int m_refreshSeconds = 0;
    int m_durationSeconds = 0;
    int m_playlistRequestId = 0;
    int m_pageRequestId = 0;
};
