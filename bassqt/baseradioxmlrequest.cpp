#include "bassqt/baseradioxmlrequest.h"

#include "bassqt/baseradioapi.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTimer>

#include <utility>

namespace BASS {

namespace {

// About 5 ms of parsing on a desktop processor, so a busy machine still
// keeps the window turning.
const int kSliceBytes = 16 * 1024;
// The most a reply's stated length reserves at once.
const int kMaxReservedBytes = 256 * 1024 * 1024;

bool isAcceptedStatus(int status)
{
    return status == 200 || status == 301 || status == 302 || status == 303 || status == 307;
}

// Just after the last tag that ends an element ("</name>" or "<name/>"),
// ends after `from` and before `limit`; `from` when there is none. A '>'
// byte is never part of a longer UTF-8 character, so the cut keeps
// characters whole.
int afterLastClosingTag(const QByteArray& bytes, int from, int limit)
{
    for (int close = bytes.lastIndexOf('>', limit - 1); close > from && close > 0;
         close = bytes.lastIndexOf('>', close - 1)) {
        if (bytes.at(close - 1) == '/')
            return close + 1;
        const int open = bytes.lastIndexOf('<', close);
        if (open >= 0 && open + 1 < close && bytes.at(open + 1) == '/')
            return close + 1;
    }
    return from;
}

} // namespace

BaseRadioXmlRequest::BaseRadioXmlRequest(BaseRadioAPI* owner)
    : m_owner(owner)
    , m_parser(&m_reader)
{
    reset();
}

// Deleted from the event loop: the transport may be inside one of its own
// handlers when its request is dropped.
BaseRadioXmlRequest::~BaseRadioXmlRequest()
{
    disconnectTransports();
    for (QObject* transport : transports())
        transport->deleteLater();
}

QList<QObject*> BaseRadioXmlRequest::transports() const
{
    QList<QObject*> present;
    for (QObject* transport : {static_cast<QObject*>(m_reply), static_cast<QObject*>(m_http)}) {
        if (transport)
            present.append(transport);
    }
    return present;
}

void BaseRadioXmlRequest::disconnectTransports()
{
    for (QObject* transport : transports())
        transport->disconnect(this);
}

void BaseRadioXmlRequest::reset()
{
    m_userData = 0;
    m_code = 0;
    m_requestType = 0;
    m_finished = false;
    m_stopped = false;
    m_message.clear();
    m_data.clear();
    clearReader();
    m_parser.clear();
    m_statusRejected = false;
    m_transferEnded = false;
    m_transferError = false;
    m_fromFile = false;
}

// Text given to a reader fixes its encoding as UTF-8; an empty text does
// that before the first bytes arrive.
void BaseRadioXmlRequest::clearReader()
{
    m_reader.clear();
    m_reader.addData(QString());
    m_fed = 0;
}

void BaseRadioXmlRequest::setRequestType(int type, bool resetFirst)
{
    if (resetFirst)
        reset();
    m_requestType = type;
}

void BaseRadioXmlRequest::addData(const QString& text)
{
    m_data = text.toUtf8();
    m_fed = 0;
    feedUpTo(m_data.size());
}

void BaseRadioXmlRequest::parseInSlices(QByteArray bytes)
{
    m_data = std::move(bytes);
    clearReader();
    m_fromFile = true;
    m_transferEnded = true;
    m_transferError = false;
    scheduleSlice();
}

QString BaseRadioXmlRequest::errorString() const
{
    if (m_reply)
        return QT_EXT::QHttpExt::networkErrorText(QT_EXT::NetworkAccessManager::replyError(m_reply));
    if (m_http)
        return m_http->errorString();
    return QString();
}

void BaseRadioXmlRequest::connectSignals()
{
    if (!m_http)
        return;
    using QT_EXT::QHttp;
    connect(m_http, &QHttp::requestStarted, this, &BaseRadioXmlRequest::slot_requestStarted);
    connect(m_http, &QHttp::requestFinished, this, &BaseRadioXmlRequest::slot_readResponse);
    connect(m_http, &QHttp::readyRead, this, &BaseRadioXmlRequest::slot_readData);
    connect(m_http, &QHttp::dataReadProgress, this, &BaseRadioXmlRequest::slot_readProgress);
    connect(m_http, &QHttp::sslErrors, this, &BaseRadioXmlRequest::slot_sslErrors);
}

void BaseRadioXmlRequest::processData(const QByteArray& bytes)
{
    m_data += bytes;
    parseUpTo(m_data.size());
}

void BaseRadioXmlRequest::parseUpTo(int limit)
{
    feedReader(limit);
    if (m_owner->isErrorReply(this)) {
        m_owner->reportError(m_message, this);
        return;
    }
    parseArrivedData();
}

void BaseRadioXmlRequest::slot_readyRead()
{
    if (!m_owner->isIncrementalParsing() || m_finished || !m_reply)
        return;
    if (m_data.isEmpty())
        reserveForReply();
    parseSlice();
}

// Growing a long reply's bytes step by step would copy them each time.
void BaseRadioXmlRequest::reserveForReply()
{
    const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (length > 0 && length <= kMaxReservedBytes)
        m_data.reserve(int(length));
}

// A slice is taken from the reply's buffer, not the whole buffer: a reply
// that arrived far ahead of the parse is not copied in one go.
void BaseRadioXmlRequest::parseSlice()
{
    if (!m_finished) {
        if (m_reply && m_reply->isOpen())
            m_data += m_reply->read(kSliceBytes);
        parseUpTo(qMin(m_data.size(), m_fed + kSliceBytes));
    }
    if (!m_finished && hasBacklog())
        scheduleSlice();
    else if (m_transferEnded)
        endTransfer(m_transferError);
}

void BaseRadioXmlRequest::scheduleSlice()
{
    if (m_slicePending)
        return;
    m_slicePending = true;
    QTimer::singleShot(0, this, [this] {
        m_slicePending = false;
        parseSlice();
    });
}

// Bytes wait in the reply, or whole elements that the reader has not had.
bool BaseRadioXmlRequest::hasBacklog() const
{
    return (m_reply && m_reply->bytesAvailable() > 0) || afterLastClosingTag(m_data, m_fed, m_data.size()) > m_fed;
}

void BaseRadioXmlRequest::slot_replyFinished(QNetworkReply* reply)
{
    if (!reply || reply != m_reply)
        return;
    bool error = reply->error() != QNetworkReply::NoError;
    qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::replyFinished id,error " << m_id << error;
    if (!m_owner->isIncrementalParsing()) {
        m_data = reply->isOpen() ? reply->readAll() : QByteArray(); // closed when aborted
        feedUpTo(m_data.size());
        parseArrivedData();
    } else if (!m_finished) {
        if (hasBacklog()) {
            m_transferEnded = true;
            m_transferError = error;
            scheduleSlice();
            return;
        }
    }
    endTransfer(error);
}

void BaseRadioXmlRequest::endTransfer(bool error)
{
    m_transferEnded = false;
    if (m_owner->isIncrementalParsing() || m_fromFile)
        finishParsing();
    if (!error && !m_fromFile)
        error = checkComplete();
    if (m_stopped)
        qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::replyFinished canceled";
    // Ended before it is reported: a handler that asks for the same URL
    // again must not find it still running.
    markFinished();
    m_owner->finishRequest(m_id, error);
    // Nothing writes a file's text back: it is let go at once.
    if (m_fromFile)
        m_data = QByteArray();
}

void BaseRadioXmlRequest::slot_requestStarted(int id)
{
    m_stopped = false;
    m_owner->notifyRequestStarted(id);
}

void BaseRadioXmlRequest::slot_readResponse(int id, bool error)
{
    qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::readResponse id,error " << id << error;
    if (id != m_id)
        return;
    if (m_stopped) {
        qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::readResponse canceled";
        error = false;
    } else {
        qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::readResponse not canceled";
        // A refused status with no body never reached slot_readData.
        const QT_EXT::QHttpResponseHeader response = m_http->lastResponse();
        if (!error && !m_statusRejected && response.isValid())
            rejectStatus(response);
        finishParsing();
        if (!error)
            error = checkComplete();
        if (m_id != id) {
            markFinished();
            return;
        }
    }
    markFinished();
    m_owner->finishRequest(id, error);
}

void BaseRadioXmlRequest::slot_readData(const QT_EXT::QHttpResponseHeader& header)
{
    if (m_finished)
        return;
    // A refused reply is reported once, however many pieces its body has.
    if (m_statusRejected || rejectStatus(header)) {
        m_http->readAll();
        return;
    }
    processData(m_http->readAll());
}

void BaseRadioXmlRequest::slot_readProgress(int done, int total)
{
    qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::readProgress: " << done << total;
    if (total != 0)
        m_owner->reportHttpProgress(done, total, int(qint64(done) * 100 / total));
}

// A server that does not tell the size sends -1: no share can be given.
void BaseRadioXmlRequest::slot_downloadProgress(qint64 received, qint64 total)
{
    qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::downloadProgress: " << received << total;
    if (total > 0)
        m_owner->reportNetworkProgress(received, total, int(received * 100 / total));
}

void BaseRadioXmlRequest::slot_sslErrors(const QList<QSslError>& errors)
{
    for (const QSslError& error : errors)
        qCDebug(QT_EXT::lcNetwork) << "BaseRadioAPI::slot_sslErrors " << error.errorString();
}

// Nothing follows the stop of a file's parse: no transfer ends after it.
void BaseRadioXmlRequest::stop()
{
    m_stopped = true;
    m_id = 0;
    m_finished = true;
    if (m_fromFile)
        m_transferEnded = false;
    abortTransfer();
}

void BaseRadioXmlRequest::abortTransfer()
{
    if (m_http)
        QTimer::singleShot(0, m_http, &QT_EXT::QHttp::abort);
    if (m_reply)
        QTimer::singleShot(0, m_reply, [reply = m_reply] { QT_EXT::NetworkAccessManager::abortReply(reply); });
}

// Up to the last closing tag before `limit`; when the slice holds none (an
// element longer than a slice), up to the last one that has arrived.
void BaseRadioXmlRequest::feedReader(int limit)
{
    int cut = afterLastClosingTag(m_data, m_fed, limit);
    if (cut == m_fed)
        cut = afterLastClosingTag(m_data, m_fed, m_data.size());
    feedUpTo(cut);
}

void BaseRadioXmlRequest::feedUpTo(int cut)
{
    if (cut <= m_fed)
        return;
    m_reader.addData(m_data.mid(m_fed, cut - m_fed));
    m_fed = cut;
}

void BaseRadioXmlRequest::parseArrivedData()
{
    m_owner->parseReply(this);
    checkReader();
}

// Unusable data ends the request; running out of data does not.
void BaseRadioXmlRequest::checkReader()
{
    if (m_fromFile || !m_reader.hasError() || m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return;
    m_stopped = false;
    m_id = 0;
    m_finished = true;
    abortTransfer();
    reportFormatError();
}

// At the end of the transfer: true, with the message reported, when the
// document was left open, the reply cut short.
bool BaseRadioXmlRequest::checkComplete()
{
    if (m_finished || m_statusRejected || m_code == 2)
        return false;
    if (m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_data.trimmed().isEmpty())
        return false;
    reportFormatError();
    return true;
}

void BaseRadioXmlRequest::reportFormatError()
{
    m_message = tr("The data returned from the server was not in the correct format.") + QStringLiteral("<br><b>")
        + m_reader.errorString() + QStringLiteral("</b>");
    m_code = 2;
    m_owner->reportError(m_message, this);
}

// The bytes after the last closing tag, at the end of the transfer.
void BaseRadioXmlRequest::finishParsing()
{
    if (m_fed == m_data.size() || m_finished || m_statusRejected)
        return;
    feedUpTo(m_data.size());
    if (m_code != 2)
        parseArrivedData();
}

bool BaseRadioXmlRequest::rejectStatus(const QT_EXT::QHttpResponseHeader& header)
{
    if (isAcceptedStatus(header.statusCode()))
        return false;
    m_statusRejected = true;
    const QByteArray reason = header.reasonPhrase().toUtf8();
    const QString message = tr("Error returned") + QStringLiteral("<br>") + tr("Reason") + QStringLiteral(": <b>")
        + QCoreApplication::translate("BASS::BaseRadioXmlRequest", reason.constData()) + QStringLiteral("</b>");
    m_owner->reportError(message, this);
    m_owner->finishRequest(m_id, false);
    return true;
}

} // namespace BASS
