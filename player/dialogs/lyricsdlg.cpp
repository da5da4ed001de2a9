/*
 * Wraps one LyricsPanel in a grid that fills the window and passes streams and HTML on to it, so
 * the look-up and the display of lyrics are the panel's work.
 */
#include "player/dialogs/lyricsdlg.h"

#include "player/dialogs/lyricspanel.h"

#include <QGridLayout>

namespace {

const int kLyricsFormSpacing = 6;
const int kLyricsFormMargin = 11;

} // namespace

LyricsDlg::LyricsDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("LyricsDlgClass"));
    resize(405, 554);
    tbLyrics = new LyricsPanel(this);
    tbLyrics->setObjectName(QStringLiteral("tbLyrics"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(kLyricsFormSpacing);
    grid->setContentsMargins(kLyricsFormMargin, kLyricsFormMargin, kLyricsFormMargin, kLyricsFormMargin);
    grid->addWidget(tbLyrics, 0, 0);
    setWindowTitle(tr("Lyrics"));
}

void LyricsDlg::setStream(BASS::CBass* stream)
{
    // A null stream empties the panel and ends its tie to the former one.
    tbLyrics->setStream(stream);
}

void LyricsDlg::setHtml(const QString& html)
{
    tbLyrics->setHtml(html);
}
