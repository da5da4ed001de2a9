// The Currently Playing pane's work at every title of the current stream:
// the new song in the header, on the five buttons and with its cover; and
// the reduction of a lyrics wiki page of 1 MB to its words.
#include "bench/support/widgetbenchmarkmain.h"
#include "bassqt/song.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserview.h"
#include "player/playback/appstream.h"

#include <QPixmap>
#include <QSignalSpy>

namespace {

const int kPageBytes = 1024 * 1024;

void BM_TrackInfoNewTitle(benchmark::State& state)
{
    TreeBrowserFrame frame;
    frame.resize(600, 400);
    frame.show();
    QPixmap cover(300, 300);
    cover.fill(Qt::darkCyan);
    AppStream stream;
    int title = 0;
    for (auto _ : state) {
        BASS::Song song;
        song.SetArtist(QStringLiteral("Simon & Garfunkel"));
        song.SetTitle(QStringLiteral("The Boxer (Live) %1").arg(++title));
        stream.SetSong(song);
        frame.setCurrentTrack(&stream, cover);
        // The new texts laid out and painted.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TrackInfoNewTitle)->Unit(benchmark::kMillisecond);

// Half the page is the site around the lyrics, half the lyrics themselves.
QString lyricsPage()
{
    QString page = QStringLiteral("<html><body>");
    const QString menu = QStringLiteral("<p>Menu entry &amp; more site text around the song</p>\n");
    while (page.size() < kPageBytes / 2)
        page += menu;
    page += QStringLiteral("<div class='lyricbox'>");
    const QString line = QStringLiteral("A line of the song &lt;with&gt; words<br>\n");
    while (page.size() < kPageBytes)
        page += line;
    page += QStringLiteral("<div class='rtMatcher'>Send this to your phone</div></div></body></html>");
    return page;
}

void BM_TrackInfoLyricBoxOfALargePage(benchmark::State& state)
{
    TreeBrowserView view;
    QSignalSpy loaded(&view, &QWebView::loadFinished);
    view.setHtml(lyricsPage());
    if (loaded.isEmpty() && !loaded.wait(30000)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state)
        view.slot_LoadFinished(true);
}
BENCHMARK(BM_TrackInfoLyricBoxOfALargePage)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
