#pragma once

#include "bassqt/baseradioxmlparser.h"
#include "qtextlib/qhttpresponseheader.h"

#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QXmlStreamReader>

class QNetworkReply;

namespace QT_EXT {
class QHttp;
} // namespace QT_EXT

namespace BASS {

class BaseRadioAPI;

// One web request of a directory client: owns its transport (a reply of the
// program's shared network manager, or a QHttp), keeps the reply's bytes
// once (for the status parse and the cache file) and feeds them to an XML
// reader as they arrive, and carries the request's id, type, status message
// and code. Its API owns it (see BaseRadioAPI).
// While data arrives, the reader gets the bytes up to the last end tag, so
// that an element's text is whole when a parse step reads it; the rest
// follows with the next piece or at the end of the transfer. A reply that
// arrives faster than it parses is read a slice per turn of the event loop,
// its end reported after the last slice. The reply is read as UTF-8
// whatever it declares.
// Threads: GUI thread only.
class BaseRadioXmlRequest : public QObject
{
    Q_OBJECT
    friend class BaseRadioAPI;

public:
    explicit BaseRadioXmlRequest(BaseRadioAPI* owner);
    ~BaseRadioXmlRequest() override;

    // Clears everything but the id and the URL.
    void reset();
    void setRequestType(int type, bool resetFirst);
    int getRequestType() const { return m_requestType; }

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isStopped() const { return m_stopped; }
    int getUserData() const { return m_userData; }
    void setUserData(int data) { m_userData = data; }
    QString getMessage() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    int getCode() const { return m_code; }
    void setCode(int code) { m_code = code; }
    QString getUrl() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    // The reply as text; made anew on each call.
    QString getData() const { return QString::fromUtf8(m_data); }
    const QByteArray& replyBytes() const { return m_data; }
    BaseRadioXmlParser* getParser() { return &m_parser; }
    void markFinished() { m_finished = true; }
    bool isFinished() const { return m_finished; }

    // A reply that arrived whole: replaces the data and goes to the reader.
    void addData(const QString& text);
    // A reply read from a file: parsed a slice per turn of the event loop as
    // a network reply is, its end reported after the last slice. Reported
    // as the whole text would be, without the checks of a transfer.
    void parseInSlices(QByteArray bytes);
    // The bytes the reader has had.
    int fedBytes() const { return m_fed; }
    QString errorString() const;
    void connectSignals();
    void processData(const QByteArray& bytes);

protected slots:
    void slot_readyRead();
    void slot_replyFinished(QNetworkReply* reply);
    void slot_requestStarted(int id);
    void slot_readResponse(int id, bool error);
    void slot_readData(const QT_EXT::QHttpResponseHeader& header);
    void slot_readProgress(int done, int total);
    void slot_downloadProgress(qint64 received, qint64 total);
    void slot_sslErrors(const QList<QSslError>& errors);

private:
    // Reply and QHttp, those that exist.
    QList<QObject*> transports() const;
    // No transport signal reaches the request any more.
    void disconnectTransports();
    // Stopped by the API: the end notifications that follow carry id 0.
    void stop();
    // From the event loop: a transport is never aborted inside its own handler.
    void abortTransfer();
    void feedReader(int limit);
    void feedUpTo(int cut);
    void clearReader();
    void parseUpTo(int limit);
    void parseSlice();
    void reserveForReply();
    void scheduleSlice();
    bool hasBacklog() const;
    void endTransfer(bool error);
    void parseArrivedData();
    void checkReader();
    bool checkComplete();
    void reportFormatError();
    void finishParsing();
    bool rejectStatus(const QT_EXT::QHttpResponseHeader& header);

    QString m_message;
    int m_code = 0;
    QT_EXT::QHttp* m_http = nullptr;
    QNetworkReply* m_reply = nullptr;
    int m_id = 0;
    bool m_stopped = false;
    int m_userData = 0;
    BaseRadioAPI* m_owner;
    bool m_finished = false;
    BaseRadioXmlParser m_parser;
    QByteArray m_data;
    QString m_url;
    QXmlStreamReader m_reader;
    int m_requestType = 0;
    int m_fed = 0;                 // bytes of m_data the reader has had
    bool m_slicePending = false;
    bool m_transferEnded = false;  // its end waits for the last slice
    bool m_transferError = false;
    bool m_statusRejected = false; // old path: the reply's status was reported
    bool m_fromFile = false;       // parseInSlices: no transport, no transfer checks
};

} // namespace BASS
