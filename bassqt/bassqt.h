#pragma once

#include "bassqt/basscpp.h"
#include "bassqt/coverart.h"

#include <QMutex>
#include <QQueue>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QTimer;

namespace BASS {

// The engine as the Qt object the windows listen to: every engine event as
// sig_bassEvent, a one-second clock for the play and recording times, error
// boxes shown on the stream's thread, the addresses of the last parsed
// playlist, the title processing that turns an announcement into the
// now-playing song, and the stream's own cover-art fetcher, whose results
// come out named with the stream.
// Threads: events are emitted on the thread that raises them; receivers
// connect automatically and so get them queued, in order, on the GUI thread.
// ShowError may be called on any thread: m_pendingErrors is under
// m_errorLock and the box is scheduled on the stream's own thread, which
// alone touches m_showingError. The timer
// and the playlist list belong to the stream's thread (the connect thread
// only reads the list while it runs). The process-wide exclusion rules have
// a lock of their own: added on the GUI thread, read on the title thread.
class BassQt : public CBass
{
    Q_OBJECT
public:
    // A title exclusion rule as the station directory sends it: a pattern
    // and how it applies ("RegEx", "", "Chars" or "Abs"; any other type
    // never matches).
    class MetaDataListItem : public QObject
    {
    public:
        MetaDataListItem() = default;
        MetaDataListItem(const QString& text, const QString& type);
        MetaDataListItem(const MetaDataListItem& other);
        MetaDataListItem& operator=(const MetaDataListItem& other);

        QString GetText() const { return m_text; }
        void SetText(const QString& text) { m_text = text; }
        QString GetType() const { return m_type; }
        void SetType(const QString& type) { m_type = type; }

    private:
        QString m_text;
        QString m_type;
    };

    BassQt();
    ~BassQt() override;

    void Reset() override;
    void ShowError(const QString& message, bool show) override;
    void PostBassEvent(uint code, uint param) override;
    void SendBassEvent(uint code, uint param) override;
    bool ProcessMetaData(const CMetaData& fields) override;
    void OnStopped() override;

    virtual void ParseM3U(const QString& text, QStringList& urls);
    virtual void ParseM3U(const QString& text);
    virtual void ParseASX(const QString& text, QStringList& urls);
    virtual void ParseASX(const QString& text);
    virtual void ParsePLS(const QString& text, QStringList& urls);
    virtual void ParsePLS(const QString& text);
    virtual void ParseSMIL(const QString& text, QStringList& urls);
    virtual void ParseSMIL(const QString& text);
    // Cover art of a song from the source the user chose; the forms without
    // a song take the now-playing one.
    virtual void DownloadCoverArt(int source);
    virtual void DownloadCoverArt(const Song& song, int source);
    virtual void DownloadCoverArt(const Song& song, int source, bool withArtistInfo);
    virtual void DownloadCoverArt(int source, bool withArtistInfo);
    virtual void DownloadArtistInfo(const Song& song);
    virtual void DownloadArtistInfo();
    virtual bool IsArtistInfoPending(const Song& song);
    virtual bool IsArtistInfoPending();
    virtual void StopCoverArt();
    // Sets artist and song where the template's <Artist> and <Song> fields
    // are met; a field not met leaves its output alone.
    virtual void ParseTitleTemplate(const QString& text, const QString& titleTemplate, QString& artist,
                                    QString& song);

    // The address names a playlist file (".pls", ".m3u", ".asx", ".php" or
    // ".wax" after its first character).
    static bool IsPlaylistURL(const QString& url);
    // A copy of the rule joins the process-wide exclusion list, unless the
    // list holds the same rule (text and type) already.
    static void AddMetaDataListItem(const MetaDataListItem* item);
    static int GetMetaDataListCount();
    static bool IsExcludedTitle(const QString& text);

    CoverArt* GetCoverArt() const { return m_coverArt.data(); }
    QStringList& GetPlaylistURLs() { return m_playlistUrls; }
    void ClearPlaylistURLs() { m_playlistUrls.clear(); }
    void AddPlaylistURL(const QString& url) { m_playlistUrls << url; }

signals:
    void sig_coverArtReady(BassQt* stream, CoverArt::coverArtType type);
    void sig_coverArtStatusChanged(BassQt* stream, CoverArt::status status);
    void sig_bassEvent(BassQt* stream, uint code, uint param);

public slots:
    void slot_coverArtProcess(CoverArt::coverArtType type);
    void slot_coverArtStatusChanged(CoverArt::status status);
    void slot_secondsTimerUpdate();
    void slot_showError();

private:
    bool TakePendingError(QString& message);
    // The fetcher's request record of a song; the source stays at its default without one.
    static CDownloadInfo Request(const Song& song);
    static CDownloadInfo Request(const Song& song, int source);

    QSharedPointer<CoverArt> m_coverArt;
    QTimer* m_secondsTimer = nullptr;
    QStringList m_playlistUrls;
    QMutex m_errorLock;
    QQueue<QString> m_pendingErrors;
    bool m_showingError = false;
};

} // namespace BASS
