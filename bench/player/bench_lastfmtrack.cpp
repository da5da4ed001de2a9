// The playable address of a Last.fm track: LastFMApi::openStream against a
// loopback server that answers 302 and keeps the connection open. The call
// holds the window while it waits, so it has to end with the reply's
// header, not with the connection. Goal: under 50 ms.

#include "bench/support/widgetbenchmarkmain.h"
#include "player/music/lastfmapi.h"
#include "tests/support/localhttpserver.h"

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

void BM_LastFMTrackAddress(benchmark::State& state)
{
    LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    HttpRoute redirect = HttpRoute::withStatus(302);
    redirect.redirectTo = "http://127.0.0.1:1/audio/song.mp3";
    server.route("/track/1", redirect);
    const QString location = server.url(QStringLiteral("/track/1?auth=1")).toString();
    LastFMApi api;
    for (auto _ : state) {
        if (api.openStream(location).isEmpty()) {
            state.SkipWithError("no address came back");
            return;
        }
    }
}
BENCHMARK(BM_LastFMTrackAddress)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
