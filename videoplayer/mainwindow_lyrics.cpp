// The lyrics page: the search text made from the playing video's title,
// and the page that shows the lyrics wiki.

#include "videoplayer/mainwindow.h"

#include "qtextlib/qttextparse.h"
#include "ui_mainwindow.h"
#include "videoplayer/lyricspanel.h"

namespace {

const QString kBlanks = QStringLiteral(" \t");

// The marks a title wraps around the song that a lyrics search must not see.
QString withoutTitleMarks(QString part)
{
    for (const char* mark : {"(Live)", "(live)", "(", ")", "~", "-"})
        part.remove(QLatin1String(mark));
    return part.trimmed();
}

} // namespace

void MainWindow::addLyricsPage()
{
    m_lyrics = new LyricsPanel(ui->stackedWidget);
    m_lyrics->setWikiUrl(m_settings.lyricsWikiUrl());
    ui->stackedWidget->addWidget(m_lyrics);
}

// "Artist - Song - more" and "Artist: Song" give "Artist - Song".
QString MainWindow::lyricsSearchText(const QString& title)
{
    QT_EXT::QtTextParse parser(title);
    const QString artist = withoutTitleMarks(parser.readToAnyOf(QStringLiteral("-:")));
    parser.moveToAnyOf(kBlanks);
    parser.skipAnyOf(kBlanks);
    const QString song = withoutTitleMarks(parser.readTo(QStringLiteral("-")));
    return song.isEmpty() ? artist : artist + QStringLiteral(" - ") + song;
}

void MainWindow::takeLyricsSearchText(const QString& title)
{
    m_lyricsSearchText = lyricsSearchText(title);
    if (ui->stackedWidget->currentWidget() == m_lyrics)
        setSearchBoxText(m_lyricsSearchText);
}

void MainWindow::on_actionLyrics_triggered()
{
    ui->stackedWidget->setCurrentWidget(m_lyrics);
    setSearchBoxText(m_lyricsSearchText);
    m_lyrics->showLyrics(m_lyricsSearchText);
    m_lyrics->setFocus();
}
