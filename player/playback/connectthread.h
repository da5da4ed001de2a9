#pragma once

#include "player/storage/presets.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class AppStream;
class QNetworkAccessManager;
class QNetworkReply;

namespace nsConnectLog {

class CheckStream;

// Test-connects every stream of a list of stations, one run at a time,
// logs each step through signal_setLogMess and writes the stations whose
// streams failed into a report file in the cache folder.
//
// Threads: the object lives on the GUI thread, which gives it its stations,
// starts it and asks it to stop. run() and everything it calls work on the
// worker thread, which also makes and deletes the network manager, the
// playlist parser and the check stream. The flags and the failure count
// are atomic; m_streamLock guards m_checkStream, which requestStop reaches
// from the GUI thread. The stations and the report belong to the worker
// while it runs.
class ConnectThread : public QThread
{
    Q_OBJECT
public:
    explicit ConnectThread(QObject* parent = nullptr);
    ~ConnectThread() override;

    // Copies of the stations, for the next run.
    void setStations(const Presets::PresetList& stations, bool reverse, bool ignoreCountryOnly);
    // Also ends the wait for a playlist.
    void requestStop();
    void clearStopRequest() { m_stopRequested = false; }
    bool isChecking() const { return m_checking; }
    bool isStopRequested() const { return m_stopRequested; }
    int failedCount() const { return m_failedCount; }

    // The addresses of the playlist at the url, its redirections followed.
    void downloadPlaylist(const QString& url);
    bool isStreamConnected();
    void closeStream();

    // For a worker that outlives its dialog: it deletes itself once its
    // thread has finished. GUI thread only.
    void release();

signals:
    void signal_setLogMess(QString first, QString second);
    void signal_setProgress(int count);
    void signal_setFinished(int failed);

public slots:
    void slot_downloadFinished(QNetworkReply* reply);

protected:
    void run() override;

private slots:
    void slot_threadFinished();

private:
    void checkStations();
    void startReport();
    bool isSkipped(const Preset& station) const;
    void checkStation(const Preset& station);
    // False when a stop came during the connect.
    bool checkStream(const Preset& station, int index, const QString& line);
    // The address to connect: the stream's own, or the first of its playlist.
    QString streamAddress(const QString& url);
    void reportFailure(const Preset& station, int index, const QString& error);
    void fetch(const QString& url);
    void log(const QString& first, const QString& second = QString());

    std::atomic<bool> m_stopRequested {false};
    std::atomic<bool> m_checking {false};
    std::atomic<int> m_failedCount {0};
    bool m_released = false;

    Presets::PresetList m_stations;
    bool m_reverse = false;
    bool m_ignoreCountryOnly = false;

    // Made by run() on the worker thread, gone when it returns.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<AppStream> m_playlistParser;
    QMutex m_streamLock;
    CheckStream* m_checkStream = nullptr;

    Presets m_report;
    QStringList m_foundUrls;
    QString m_nextUrl;
    int m_redirects = 0;
    QString m_currentUrl;
    int m_progressCount = 0;
};

} // namespace nsConnectLog
