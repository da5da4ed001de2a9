#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QSslSocket;

// Finds the stream type (the station record's code: MP3, WMA, AAC or OGG)
// of an address whose type nobody gave: by the suffix of its path, else by
// the content type its server answers with. The server is asked in the
// background and the answer comes through signal_found; the caller goes on.
// Shoutcast's "ICY 200 OK" answers are read too, which Qt's network access
// refuses. GUI thread only.
class StreamTypeProbe : public QObject
{
    Q_OBJECT
public:
    explicit StreamTypeProbe(QObject* parent = nullptr);
    ~StreamTypeProbe() override;

    // 0 when the suffix names none of the four.
    static int typeFromAddress(const QString& url);
    // 0 for anything but one of the four (a web page, a playlist).
    static int typeFromContentType(const QByteArray& contentType);

    // A probe still running is dropped without an answer.
    void start(const QString& url, int timeoutMs);
    bool isRunning() const { return m_running; }

signals:
    // 0 when the server could not be asked or named none of the four.
    void signal_found(int type);

private:
    void ask(const QUrl& url);
    void sendRequest();
    void readHeader();
    // The answer of a whole header: a redirect is followed a few times.
    void takeHeader(const QByteArray& header);
    void answer(int type);
    void dropSocket();

    QPointer<QSslSocket> m_socket;
    QTimer m_timeout;
    QUrl m_url;
    QByteArray m_header;
    int m_redirectsLeft = 0;
    bool m_running = false;
};
