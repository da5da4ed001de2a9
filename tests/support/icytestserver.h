#pragma once

#include "tests/support/loopbackserver.h"

#include <QElapsedTimer>

namespace TestSupport {

// A streaming radio server: sends an audio file in a loop at its bit rate,
// with ICY metadata blocks every `metaInt` bytes when the client asks for
// them ("Icy-MetaData: 1"). See LoopbackServer for the threading.
class IcyTestServer : public LoopbackServer
{
    Q_OBJECT
public:
    struct Options
    {
        QByteArray statusLine = "ICY 200 OK"; // or "HTTP/1.0 200 OK"
        QByteArray contentType = "audio/mpeg";
        QByteArray name = "Velmora Test Radio";
        QByteArray genre = "Test";
        QByteArray bitrate = "128";           // icy-br, in kbps; empty: no icy-br
        QByteArray url = "http://127.0.0.1/";
        HeaderList extraHeaders;               // e.g. icy-audio-info
        int metaInt = 8192;
        // False: no metadata blocks even when asked, as for an Ogg mount
        // whose titles travel in the stream's own comments.
        bool icyMetadata = true;
        int bytesPerSecond = 16000;            // pace of the audio bytes
        int burstBytes = 0;                    // sent at once on connect
        // Titles by the byte of the looped audio where their song begins
        // (the first at 0); a metadata block carries the one begun last.
        // When set, setTitle's title is not sent.
        QList<QPair<qint64, QByteArray>> titles;
    };

    enum class Mode
    {
        Normal,
        Stall,  // running streams pause; new ones get their header only
        Silent, // connections are accepted and never answered
        Html,   // a web page instead of a stream
    };

    IcyTestServer();
    ~IcyTestServer() override;

    bool start(const QByteArray& audio, const Options& options);
    Options options() const;

    // Raw title bytes, so tests can send text in any code page.
    void setTitle(const QByteArray& title);
    void setMode(Mode mode);
    // Closes every open stream connection abruptly.
    void dropConnections();
    qint64 audioBytesSent() const;

    // Splits a received body into its audio bytes and the texts of its
    // metadata blocks (non-empty blocks only, padding removed).
    static void splitStream(const QByteArray& body, int metaInt, QByteArray* audio, QList<QByteArray>* titles);
    static QByteArray metadataBlock(const QByteArray& title);
    // Songs of songBytes each over the audio, titled "<singer> Singer - Song <n>"
    // from their first byte (for Options::titles).
    static QList<QPair<qint64, QByteArray>> songTitles(qint64 audioBytes, qint64 songBytes, const QByteArray& singer);

protected:
    void serve(ServerConnection* connection, const HttpRequest& request) override;

private:
    struct Stream;
    void startStream(ServerConnection* connection, bool withMetadata);
    void pump(Stream* stream);
    QByteArray nextAudio(Stream* stream, int count);
    QByteArray titleAt(qint64 audioPos) const;

    QByteArray m_audio;
    Options m_options;
    mutable QMutex m_stateMutex; // guards the members below
    QByteArray m_title;
    Mode m_mode = Mode::Normal;
    qint64 m_audioBytesSent = 0;
};

} // namespace TestSupport
