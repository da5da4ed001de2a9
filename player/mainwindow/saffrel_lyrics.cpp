// The lyrics window follows the current stream: a new current stream or a
// new song shows its lyrics, or the link that looks them up; a look-up of
// the song's lyrics empties it until it ends.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/lyricsdlg.h"
#include "player/playback/appstream.h"

void Saffrel::showLyricsInWindow(AppStream* stream)
{
    if (m_lyricsDlg && m_lyricsDlg->isVisible() && stream == currentStream())
        m_lyricsDlg->setStream(stream);
}

void Saffrel::clearLyricsInWindow(AppStream* stream)
{
    if (m_lyricsDlg && m_lyricsDlg->isVisible() && stream == currentStream())
        m_lyricsDlg->setStream(nullptr);
}
