// What the settings cost the GUI thread with a settings file of 300 keys:
// a station connect's writes (the last played station and the volume), OK
// in the settings dialog with one change, and reads; and, for comparison,
// the save of the whole file that the store's writer thread does behind
// them.
#include "bench/support/portablebenchmarkmain.h"
#include "player/dialogs/settingspanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/settingsstore.h"
#include "qtextlib/settings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

namespace {

const int kKeys = 300;
const int kReads = 10000;

void fillSettings()
{
    AppSettings& settings = AppSettings::instance();
    for (int i = 0; i < kKeys; ++i)
        QT_EXT::Settings::setValue(QStringLiteral("BenchKey%1").arg(i), QStringLiteral("value %1").arg(i));
    settings.flush();
}

// Timed on the calling thread only: the saves run on the writer's.
void BM_ConnectWrites(benchmark::State& state)
{
    fillSettings();
    AppSettings& settings = AppSettings::instance();
    int connect = 0;
    for (auto _ : state) {
        ++connect;
        settings.SetLastPlayedStation(QStringLiteral("%1").arg(connect, 8, 16, QLatin1Char('0')));
        settings.SetVolume(connect % 100);
    }
    settings.flush();
}
BENCHMARK(BM_ConnectWrites)->Unit(benchmark::kMicrosecond);

// Every page checks and saves its keys; one check box changed each time.
void BM_SettingsDialogOk(benchmark::State& state)
{
    fillSettings();
    for (auto _ : state) {
        state.PauseTiming();
        SettingsPanel panel;
        QCheckBox* box = panel.findChild<QCheckBox*>(QStringLiteral("chkMinimizeToSysTray"));
        box->setChecked(!box->isChecked());
        state.ResumeTiming();
        panel.canAccept();
    }
    AppSettings::instance().flush();
}
BENCHMARK(BM_SettingsDialogOk)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_TenThousandReads(benchmark::State& state)
{
    fillSettings();
    const AppSettings& settings = AppSettings::instance();
    qint64 sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kReads; i += 4) {
            sum += settings.GetVolume();
            sum += settings.GetLastPlayedStation().size();
            sum += settings.GetShowWeather() ? 1 : 0;
            sum += QT_EXT::Settings::value(QStringLiteral("BenchKey%1").arg(i % kKeys)).toString().size();
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TenThousandReads)->Unit(benchmark::kMillisecond);

// The writer thread's share: one change, then the whole file saved.
void BM_SaveOfTheFile(benchmark::State& state)
{
    fillSettings();
    AppSettings& settings = AppSettings::instance();
    int volume = 0;
    for (auto _ : state) {
        settings.SetVolume(++volume % 100);
        settings.flush();
    }
}
BENCHMARK(BM_SaveOfTheFile)->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_PORTABLE_BENCHMARK_MAIN()
