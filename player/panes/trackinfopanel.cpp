/*
 * Wraps a lyrics view in a frame and passes the lyrics calls on to it; clear() goes through the
 * empty cover setter too.
 */
#include "player/panes/trackinfopanel.h"

#include "player/dialogs/lyricspanel.h"
#include "player/storage/stylesheets.h"

#include <QResizeEvent>

TrackInfoPanel::TrackInfoPanel(QWidget* parent)
    : QFrame(parent)
    , m_lyricsFrame(new LyricsPanel(this))
{
    applyStyleSheet(this);
}

void TrackInfoPanel::setLyrics(BASS::CBass* stream)
{
    m_lyricsFrame->setStream(stream);
}

QString TrackInfoPanel::lyricsText() const
{
    return m_lyricsFrame->toPlainText();
}

void TrackInfoPanel::clearLyrics()
{
    m_lyricsFrame->clear();
}

void TrackInfoPanel::clear()
{
    setCoverArt(nullptr);
    clearLyrics();
}

void TrackInfoPanel::setCoverArt(const QPixmap*) {}

void TrackInfoPanel::setCoverPixmap(const QPixmap&) {}

void TrackInfoPanel::showCoverArt() {}

void TrackInfoPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No layout is set here, so the view is fitted by hand on each resize.
    m_lyricsFrame->setGeometry(0, 0, width(), height());
}
