/*
 * Opens the lyrics site on first use: showLyrics() sets up the base browser, gives the page the
 * widget's font and loads the start address. Once the browser is initialised, further calls return
 * at once, so setWikiUrl() has to come before the first one.
 */
#include "videoplayer/lyricspanel.h"

#include <QEvent>
#include <QFontInfo>
#include <QWebSettings>

LyricsPanel::LyricsPanel(QWidget* parent)
    : QT_EXT::WebBrowser(parent)
{
    setObjectName(QStringLiteral("textLyrics"));
}

void LyricsPanel::showLyrics(const QString& searchText)
{
    if (isInitialised())
        return;
    // Must precede applyFont(), which does nothing until the browser is initialised.
    init(nullptr, false, false);
    applyFont();
    load(QUrl(lyricsWikiUrl(searchText)));
}

QString LyricsPanel::lyricsWikiUrl(const QString&) const
{
    return m_wikiUrl;
}

void LyricsPanel::changeEvent(QEvent* event)
{
    QT_EXT::WebBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFont();
}

// The page has its own font settings; before the page exists there is
// nothing to tell.
void LyricsPanel::applyFont()
{
    if (!isInitialised())
        return;
    QWebSettings* pageSettings = settings();
    pageSettings->setFontFamily(QWebSettings::StandardFont, font().family());
    // QFontInfo gives pixels even for a font set in points, where font().pixelSize() would be -1.
    pageSettings->setFontSize(QWebSettings::DefaultFontSize, QFontInfo(font()).pixelSize());
}
