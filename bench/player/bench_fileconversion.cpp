// Wall time of converting a 10-minute 128 kbit/s MP3 to MP3 in the "Convert
// file" dialog (decoded by the engine, fed block by block to lame), beside
// lame encoding the same decoded sound from a WAV file alone, with the
// dialog's default lame options. Goal: conversion / lame <= 1.2.

#include "bench/support/runbenchmarks.h"
#include "bassqt/basscpp.h"
#include "player/playback/saveaudiofiledlg.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/temphome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

using TestSupport::MediaFixtures;

namespace {

const QStringList kLameOptions {"--cbr", "-b128"};

QString tenMinutesOfMp3()
{
    TestSupport::ToneSignal signal;
    signal.seconds = 600;
    signal.bitrateKbps = 128;
    return MediaFixtures::path(MediaFixtures::Mp3, signal);
}

// The MP3 decoded once by ffmpeg, as the engine hands it to the encoder.
QString decodedWav(const QString& mp3, const QString& folder)
{
    const QString wav = folder + QStringLiteral("/decoded.wav");
    if (QFileInfo::exists(wav))
        return wav;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", mp3, "-c:a", "pcm_s16le", wav});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0 ? wav : QString();
}

void convertInDialog(benchmark::State& state)
{
    const QString source = QDir::homePath() + QStringLiteral("/ten minutes.mp3");
    QFile::remove(source);
    if (!QFile::copy(tenMinutesOfMp3(), source)) {
        state.SkipWithError("no source MP3");
        return;
    }
    const QString output = QDir::homePath() + QStringLiteral("/ten minutes (1).mp3");
    for (auto _ : state) {
        QFile::remove(output);
        SaveAudioFileDlg dialog;
        dialog.addFiles({source});
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QElapsedTimer clock;
        clock.start();
        dialog.findChild<QPushButton*>(QStringLiteral("btStart"))->click();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const QString status = dialog.findChild<QTreeWidget*>()->topLevelItem(0)->text(1);
        if (status != QStringLiteral("Converted")) {
            state.SkipWithError(qPrintable(status));
            break;
        }
        state.counters["mp3_bytes"] = double(QFileInfo(output).size());
    }
}

void lameAlone(benchmark::State& state)
{
    const QString wav = decodedWav(tenMinutesOfMp3(), QDir::homePath());
    if (wav.isEmpty()) {
        state.SkipWithError("ffmpeg could not decode the MP3");
        return;
    }
    const QString output = QDir::homePath() + QStringLiteral("/alone.mp3");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess lame;
        lame.setStandardErrorFile(QProcess::nullDevice());
        lame.start(QStringLiteral("lame"), kLameOptions + QStringList {wav, output});
        if (!lame.waitForFinished(-1) || lame.exitCode() != 0) {
            state.SkipWithError("lame failed");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["mp3_bytes"] = double(QFileInfo(output).size());
    }
}

} // namespace

BENCHMARK(convertInDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(lameAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The settings and files live in a home of the benchmark's own; the audio
// library plays on the no-sound device.
int main(int argc, char** argv)
{
    TestSupport::TempHome home;
    TestSupport::TempHome::setProgramFolder(home.home() + QStringLiteral("/Program"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr);
    const int result = runBenchmarks(argc, argv);
    BASS::CBass::Free();
    return result;
}
