#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace TestSupport {

// The generated signal: a tone over quiet noise.
struct ToneSignal
{
    int seconds = 4;
    int toneHz = 440;
    int sampleRate = 44100;
    int channels = 2;
    int bitrateKbps = 128; // for the lossy formats
    double aacVbrQuality = 0; // > 0: AAC in the encoder's VBR mode at this quality instead of bitrateKbps
    double toneLevel = 0.5; // of full scale
    double noiseLevel = 0.02;
};

// Short audio files made from a ToneSignal
// with the real encoders, cached in the build folder and shared by tests;
// and small pictures for cover-art replies.
class MediaFixtures
{
public:
    enum Format
    {
        Wav,
        Mp3,
        Aac, // ADTS
        M4a,
        OggVorbis,
        Opus,
        Flac,
        Wma,
    };

    // Path of the file, made on first use; empty on failure (see lastError).
    static QString path(Format format, const ToneSignal& signal = ToneSignal());
    static QByteArray contents(Format format, const ToneSignal& signal = ToneSignal());
    static QString lastError();
    static QString extension(Format format);

    // 16-bit PCM WAV bytes of the signal, header included.
    static QByteArray wav(const ToneSignal& signal);
    // PNG bytes of a plain picture of that size.
    static QByteArray png(const QSize& size, const QColor& colour = Qt::darkGreen);
    // PNG bytes of a black square picture, written a row at a time, never
    // whole: of 16384 a side it is about 1 MB and decodes to 1 GB.
    static QByteArray blackPng(int side);
    // JPEG bytes of a grainy square picture, like a photo, of at least that
    // many bytes.
    static QByteArray photo(int minimumBytes);
    // JPEG bytes of a square cover of that side: a smooth gradient, as album
    // art often is.
    static QByteArray gradientCover(int side);

    // The folder the fixtures are cached in.
    static QString cacheFolder();
    // The target, made by `make` (given a file name to write) unless there
    // already; empty on failure.
    static QString made(const QString& target, const std::function<bool(const QString&)>& make);
    // Runs a tool to its end; false, with lastError set, unless it succeeded.
    static bool run(const QString& program, const QStringList& arguments);

private:
    static bool encode(Format format, const ToneSignal& signal, const QString& wavPath, const QString& target);
};

} // namespace TestSupport
