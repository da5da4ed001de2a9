// The video player's start as Velmora sees it: from starting the program
// to its ready notice (command 23), with the player page served on
// loopback. Goal: under 1 s on two idle cores.
#include "bench/support/widgetbenchmarkmain.h"
#include "platform/win/programfolder.h"
#include "qtextlib/ipcsocket.h"
#include "tests/support/companionserver.h"
#include "tests/videoplayer/testpage.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A generous upper bound, so a slow start is still measured rather than skipped.
const int kReadyTimeoutMs = 20000;

// The folder, the page server and the environment are set up once, and each of the five rounds
// starts a new process.
void BM_StartToReady(benchmark::State& state)
{
    QTemporaryDir folder;
    TestSupport::LocalHttpServer server;
    if (!server.start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    server.route(TestPage::kPlayerPage, TestSupport::HttpRoute::text(TestPage::playerPageHtml(), "text/html"));
    TestPage::usePages(folder.path(), server);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Win::kProgramFolderVariable), folder.path());
    for (auto _ : state) {
        // Listening before the program starts, so its notice finds a receiver. A new server for
        // each round also means that message 1 comes from this round.
        TestSupport::CompanionServer velmora(QStringLiteral("Velmora"));
        QProcess corvane;
        corvane.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        corvane.start(QStringLiteral(CORVANE_PROGRAM), QStringList());
        if (!velmora.waitForMessages(1, kReadyTimeoutMs)) {
            state.SkipWithError("the program did not say it is ready");
            break;
        }
        // Manual time is given in seconds: 850 ms becomes 0.85.
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        // Sent once the time is set, so neither this message nor the wait for the exit is
        // measured.
        QT_EXT::IPCSocket::writeToServer(QStringLiteral("2|"), QStringLiteral("Corvane"));
        corvane.waitForFinished(10000);
    }
}
BENCHMARK(BM_StartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

VELMORA_WIDGET_BENCHMARK_MAIN()
