#pragma once

#include "videoplayer/appsettings.h"
#include "videoplayer/exceptionhandler.h"
#include "videoplayer/videoentry.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include <memory>

namespace Ui {
class MainWindow;
}
namespace QT_EXT {
class IPCSocket;
class SerialWriter;
}
class LyricsPanel;
class MainSlots;
class QMenu;
class VideoDownloadPanel;
class VideoFormat;
class VideoHtmlInfo;
class VideoListBrowser;
class VideoPlayerBrowser;

// Corvane's window: takes Velmora's commands on the local server
// "Corvane", shows the player page, and reports what the player does to
// Velmora's server "Velmora". Commands to Velmora are written one after
// the other on a thread of their own: a Velmora that is gone costs the
// write's time-outs, which the window must not wait for.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What Velmora sends.
    enum class Received : uint {
        Quit = 2,
        PlayVideo = 3,
        VideoFolder = 7,
        StoreText = 11,
        VideoList = 13,
        PlayCommand = 20,
        Bookmarked = 25,
    };
    // What Corvane sends besides the player page's own codes.
    enum class Sent : uint {
        Failed = 1,
        Closing = 2,
        Paused = 4,
        Bookmark = 9,
        AskBookmark = 22,
        AskHistory = 13,
        VideoChanged = 14,
        Ready = 23,
        PlayFile = 12,
        Next = 24,
        NotAllowed = 26,
    };
    static const QString kServerName;
    static const QString kVelmoraServerName;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // A video id as the player takes it: 1 to 64 letters, digits, "-", "_".
    static bool isValidVideoId(const QString& id);
    // The text after the first "v=" (any case) up to the next "&"; without
    // "v=" the address from its start.
    static QString videoIdFromUrl(const QString& url);
    // "Artist - Song" of a video title, for the lyrics wiki.
    static QString lyricsSearchText(const QString& title);
    // The conversion page for the video page's address up to its first "&";
    // empty when the address has none.
    static QString conversionPageUrl(const QString& host, const QString& videoPageUrl);

    VideoPlayerBrowser* playerPage() const { return m_player; }
    VideoListBrowser* relatedPage() const { return m_related; }
    VideoListBrowser* searchPage() const { return m_search; }
    VideoListBrowser* historyPage() const { return m_history; }
    bool isHiddenInTray() const { return m_hiddenInTray; }
    ExceptionHandler* exceptionHandler() { return &m_exceptionHandler; }
    bool isListening() const;
    QString videoFolder() const { return m_videoFolder; }
    QString requestedVideoId() const { return m_requestedId; }
    QString videoInformation() const { return m_videoInfo; }
    QString videoPageUrl() const { return m_videoPageUrl; }
    QStringList playListIds() const;

    // The list pages' side (mainwindow_lists.cpp).
    QMenu* feedsMenu() const { return m_feedsMenu; }
    QString lastSearchText() const { return m_lastSearchText; }
    void showSearchPage();
    // The search box's text and tool tip, its start in view.
    void setSearchBoxText(const QString& text);

public slots:
    void slot_commandReceived(uint command, const QString& text);
    void slot_NotifyServer(uint code);
    void slot_sendCommand();
    void slot_browserReady();
    void slot_Error(int code, const QString& text);
    void slot_sendVideoChanged();
    void slot_Play();
    void slot_statusChange(int state, const QString& text);
    void slot_loadProgress(const QString& text);
    void slot_videoChanged(const QString& information);
    void slot_videoChangedUrl(const QString& url);
    void slot_volumeChanged(int volume);
    void slot_Bookmark();
    void slot_resizePlayer();
    void slot_oneInstance(const QString& message);
    void slot_exceptionHandler();
    void slot_videoClicked(const QString& id);
    void slot_Browser();
    void slot_showMainWindow();
    void slot_iconActivated(QSystemTrayIcon::ActivationReason reason);
    void slot_videoHtmlInfoReady();
    void slot_downloadStarted();
    void slot_downloadProgress(const QString& text);
    void slot_downloadFinished(bool error);
    void slot_statusLinkActivated(const QString& link);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void on_btNext_clicked();
    void on_actionPlayer_triggered();
    void on_actionMinimize_to_tray_triggered();
    void on_stackedWidget_currentChanged(int index);
    void on_actionDownload_triggered();
    void on_actionLyrics_triggered();
    void on_btStop_clicked();
    void on_actionSearch_triggered();
    void on_btSearch_clicked();
    void on_teSearch_returnPressed();
    void on_actionRelated_triggered();
    void on_actionHistory_triggered();

private:
    // The Copy menu's entries; not slots, so that the form's connection by
    // name does not look for buttons of these names.
    void on_btCopy_clicked();
    void on_btCopyTitle_clicked();

    void createPages();
    void createFeedsMenu();
    void showHistory(const QString& list);
    // The related page asks for the current video's list, under its title.
    void showRelatedVideos();
    QString playListJson(int count) const;
    void takeSearchCommand(const QVariantMap& command);
    VideoListBrowser* addListPage();
    void setUpActions();
    void createTrayIcon();
    bool hidesSearch(QWidget* page) const;
    void addLyricsPage();
    void addDownloadPage();
    void setUpDownloads();
    void downloadVideo(const VideoFormat& format);
    void takeLyricsSearchText(const QString& title);
    void sendCommand(uint command, const QString& text = QString());
    void sendCommand(Sent command, const QString& text = QString());
    bool takeVideoId(const QString& id);
    void playVideoId(const QString& id);
    void takePlayCommand(const QString& text);
    void showWindow();
    QString bookmarkText() const;
    bool isControlHeld() const;

    AppSettings m_settings;
    ExceptionHandler m_exceptionHandler;
    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QT_EXT::SerialWriter> m_sender;
    QT_EXT::IPCSocket* m_socket = nullptr;
    VideoPlayerBrowser* m_player = nullptr;
    VideoListBrowser* m_related = nullptr;
    VideoListBrowser* m_search = nullptr;
    VideoListBrowser* m_history = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    LyricsPanel* m_lyrics = nullptr;
    VideoDownloadPanel* m_downloads = nullptr;
    std::unique_ptr<VideoHtmlInfo> m_htmlInfo;
    QMenu* m_feedsMenu = nullptr;
    MainSlots* m_mainSlots = nullptr;
    // The page F4 goes back to from the player page.
    QPointer<QWidget> m_savedPage;
    // Videos played since the start, the most recent last, one per id.
    QList<QSharedPointer<VideoEntry>> m_playList;
    QString m_videoInfo;
    QString m_videoPageUrl;
    QString m_videoId;
    QString m_requestedId;
    QString m_title;
    QString m_lyricsSearchText;
    QString m_lastSearchText;
    QString m_videoFolder;
    // Command 11's text; nothing reads it yet.
    QString m_storedText;
    bool m_hiddenInTray = false;
    bool m_volumeApplied = false;
    bool m_resizePending = false;
    // 0, then 23 once the page is ready, 24 once a video ended.
    uint m_delayedCommand = 0;
};
