#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/trackhistoryview.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationviewtesting.h"

#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

// Tracks, page loads and link clicks for the tests of the HTML track lists.
namespace TrackViewTesting {

using TrackPtr = TrackHistoryView::TrackPtr;

// The window's song commands written down; playSong answers playFound.
class TrackWindow : public RecordingWindow
{
public:
    bool playFound = true;

    bool playSong(const QString& text, bool chooseFile) override
    {
        calls << QStringLiteral("playSong %1 %2").arg(text).arg(chooseFile);
        return playFound;
    }
    void showArtistTracks(const QString& artist) override { calls << QStringLiteral("artistTracks ") + artist; }
    void searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion) override
    {
        calls << QStringLiteral("youTube %1 %2").arg(track->GetArtistTitle(false)).arg(useCompanion);
    }
    void searchGoogleForTrack(const BASS::TrackInfo* track, bool startNow) override
    {
        calls << QStringLiteral("google %1 %2").arg(track->GetArtistTitle(false)).arg(startNow);
    }
};

inline TrackPtr track(const QString& id, const QString& artist, const QString& title = QStringLiteral("Song"),
                      const QString& file = QString())
{
    auto record = TrackPtr::create();
    record->SetID(id);
    record->SetArtist(artist);
    record->SetTitle(title);
    record->SetStation(QStringLiteral("Station of ") + id);
    record->SetFile(file);
    return record;
}

// Tracks "t1" ... "tN", oldest first.
inline QList<TrackPtr> numberedTracks(int count)
{
    QList<TrackPtr> tracks;
    for (int n = 1; n <= count; ++n)
        tracks << track(QStringLiteral("t%1").arg(n), QStringLiteral("Artist %1").arg(n));
    return tracks;
}

using StationViewTesting::element;
using StationViewTesting::loadPage;

// The keys of the rows on the page, top to bottom.
inline QStringList rowKeys(QWebView& view)
{
    QStringList keys;
    const QWebElementCollection cells =
        view.page()->mainFrame()->findAllElements(QStringLiteral("td[id^=\"idTrackName_\"]"));
    for (const QWebElement& cell : cells)
        keys << cell.attribute(QStringLiteral("id")).mid(int(qstrlen("idTrackName_")));
    return keys;
}

// The user's click on a link of the page, as the page hands it to the view.
inline void clickLink(QWebView& view, const QString& selector)
{
    element(view, selector).evaluateJavaScript(QStringLiteral("this.click()"));
}

} // namespace TrackViewTesting
