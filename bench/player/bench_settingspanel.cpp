// The settings dialog from the window's Settings command until it shows,
// and from OK without a change until every page has saved every key and
// the dialog reports, with a settings file of 300 keys.
#include "bench/support/portablebenchmarkmain.h"
#include "player/dialogs/settingspanel.h"
#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const int kKeys = 300;

// The keys the pages show, and filler keys up to the total.
void fillSettings()
{
    AppSettings& settings = AppSettings::instance();
    settings.SetProxy(QStringLiteral("ann:secret@127.0.0.1:3128"));
    settings.SetMp3Params(QStringLiteral("--vbr-new -V4 -b0 -B0"));
    settings.SetCleanUpOldRecordingsDays(0);
    settings.SetVolume(40);
    for (int i = 0; i < kKeys - 4; ++i) {
        StorageTest::writeIni(settings.settingsFilePath(), QStringLiteral("BenchKey%1").arg(i),
                              QStringLiteral("value %1").arg(i));
    }
}

// Runs the Settings command; `onShown` works on the shown dialog, which it
// must close.
void runSettings(Saffrel& window, const std::function<void(SettingsPanel&)>& onShown)
{
    QTimer::singleShot(0, &window, [onShown] {
        auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
        if (panel && QTest::qWaitForWindowExposed(panel))
            onShown(*panel);
        else if (panel)
            panel->reject();
    });
    window.actionSettings->trigger();
}

void BM_SettingsCommandToShown(benchmark::State& state)
{
    fillSettings();
    TestSupport::ModalBoxHelper boxes;
    Saffrel window;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double shownMs = 0;
        runSettings(window, [&](SettingsPanel& panel) {
            shownMs = clock.nsecsElapsed() / 1e6;
            panel.reject();
        });
        state.SetIterationTime(shownMs / 1000.0);
    }
}
BENCHMARK(BM_SettingsCommandToShown)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OkWithoutChangeToReport(benchmark::State& state)
{
    fillSettings();
    TestSupport::ModalBoxHelper boxes;
    Saffrel window;
    for (auto _ : state) {
        QElapsedTimer clock;
        double savedMs = 0;
        runSettings(window, [&](SettingsPanel& panel) {
            // The window's answer to the report (its message box) is not
            // the dialog's work.
            QObject::connect(&panel, &SettingsPanel::signal_settingsChanged,
                             [&] { savedMs = clock.nsecsElapsed() / 1e6; });
            clock.start();
            panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        });
        state.SetIterationTime(savedMs / 1000.0);
    }
}
BENCHMARK(BM_OkWithoutChangeToReport)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

VELMORA_PORTABLE_BENCHMARK_MAIN()
