#include "player/dialogs/lyricsdlg.h"

#include <QGridLayout>
#include <QTextBrowser>

namespace {

const int kLyricsFormSpacing = 6;
const int kLyricsFormMargin = 11;

} // namespace

LyricsDlg::LyricsDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("LyricsDlgClass"));
    resize(405, 554);
    tbLyrics = new QTextBrowser(this);
    tbLyrics->setObjectName(QStringLiteral("tbLyrics"));
    tbLyrics->setReadOnly(true);
    tbLyrics->setOpenLinks(false);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(kLyricsFormSpacing);
    grid->setContentsMargins(kLyricsFormMargin, kLyricsFormMargin, kLyricsFormMargin, kLyricsFormMargin);
    grid->addWidget(tbLyrics, 0, 0);
    setWindowTitle(tr("Lyrics"));
}

void LyricsDlg::setHtml(const QString& html)
{
    tbLyrics->setHtml(html);
}
