// The "URL or search" dialog over 30 remembered searches, from its
// construction until it shows: it opens on Ctrl+U and on every dropped
// link. Goal: under 50 ms.
#include "bench/support/portablebenchmarkmain.h"
#include "player/dialogs/searchdlg.h"
#include "player/storage/searchhistory.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

namespace {

const int kRememberedSearches = 30;

SearchHistoryList rememberedSearches()
{
    SearchHistoryList list;
    for (int i = 0; i < kRememberedSearches; ++i) {
        auto item = QSharedPointer<SearchHistory>::create();
        item->setText(QStringLiteral("remembered search %1").arg(kRememberedSearches - i));
        item->touch();
        list << item;
    }
    return list;
}

void BM_SearchDialogToShown(benchmark::State& state)
{
    const SearchHistoryList history = rememberedSearches();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SearchDlg dialog(&history);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            state.SkipWithError("the dialog did not show");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        dialog.reject();
    }
}
BENCHMARK(BM_SearchDialogToShown)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_PORTABLE_BENCHMARK_MAIN()
