#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>

class LyricsPanel;
namespace BASS {
class CBass;
}

// The lyrics of the playing song, filling the whole panel. The panel has
// no picture of its own: its cover calls change nothing. GUI thread only.
class TrackInfoPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TrackInfoPanel(QWidget* parent = nullptr);

    // The lyrics of the stream's song, or the link that looks them up.
    void setLyrics(BASS::CBass* stream);
    QString lyricsText() const;
    void clearLyrics();
    // Lyrics are looked up, never played: nothing to stop.
    void stopLyrics() {}
    // The cover and the lyrics.
    void clear();

    void setCoverArt(const QPixmap* picture);
    void setCoverPixmap(const QPixmap& picture);
    void showCoverArt();

    LyricsPanel* lyricsFrame() const { return m_lyricsFrame; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    LyricsPanel* m_lyricsFrame;
};
