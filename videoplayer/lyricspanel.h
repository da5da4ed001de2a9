#pragma once

#include "qtextlib/webbrowser.h"

#include <QString>

class QEvent;

// Corvane's lyrics page: the lyrics wiki in a web view, opened the first
// time lyrics are asked for and from then on the user's to browse. It runs
// no plug-ins, opens no script windows and saves nothing a page offers for
// download. GUI thread only.
class LyricsPanel : public QT_EXT::WebBrowser
{
    Q_OBJECT
public:
    explicit LyricsPanel(QWidget* parent = nullptr);

    void setWikiUrl(const QString& url) { m_wikiUrl = url; }
    // Opens the wiki's start page unless the page is open already.
    void showLyrics(const QString& searchText);
    // The wiki's start page: the wiki offers no search by address.
    QString lyricsWikiUrl(const QString& searchText) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFont();

    QString m_wikiUrl;
};
