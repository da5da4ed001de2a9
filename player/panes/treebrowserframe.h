#pragma once

#include "player/music/lyricsdownloader.h"
#include "player/panes/treebaseframe.h"

class AppStream;
class QLabel;
class QPixmap;
class TreeBrowserInfo;
class TreeBrowserView;

// The Currently Playing pane: the information bar of the playing track on
// the left, a page with a title bar on the right whose web view shows what
// the bar asks for. GUI thread only.
class TreeBrowserFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeBrowserFrame(QWidget* parent = nullptr);

    // Made on first use: the first web view of a run starts the whole web
    // engine, too slow for the window's start, which makes every pane.
    TreeBrowserView* view();
    TreeBrowserInfo* info() const { return m_info; }
    TreeBaseFrame* pageFrame() const { return m_pageFrame; }
    QLabel* infoLabel() const;
    void setTrackText(const QString& text);
    void setCurrentTrack(AppStream* stream, const QPixmap& cover);
    void setCoverImage(const QString& source);
    // The bar's track with lyrics asked for.
    void showTrackLyrics(const QString& text);
    // Asks for "artist - title" until the answer is not empty; false when
    // cancelled. A text without "-" is the artist and keeps the title.
    bool askTrack(const QString& prompt, QString& text, QString& artist, QString& title);

public slots:
    void slot_Lyrics(QString artist, QString title);
    void slot_lyricsReady(const QString& text, bool failed);
    void slot_artistInfo(const QString& artist);
    void slot_artistGoogle(const QString& artist);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    LyricsDownloader m_lyricsDownloader;
    TreeBrowserView* m_view = nullptr;
    TreeBaseFrame* m_pageFrame = nullptr;
    TreeBrowserInfo* m_info = nullptr;
};
