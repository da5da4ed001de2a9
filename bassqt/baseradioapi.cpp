/*
 * Takes a radio directory request from its starter to a parsed reply. Asynchronous starters get an
 * address from a URL builder, pass it to get with a request type and return the request's id,
 * while synchronous ones wait in a download dialog and parse its result through m_parseRequest.
 * parseReply steps through a reply and calls the parse operation that belongs to the type;
 * finishRequest reads a status reply at the end and announces the outcome. Clients override the
 * builders and operations they use, as the base's own log a warning and yield nothing. The
 * signed-in user is one record shared by all clients in the process.
 */
#include "bassqt/baseradioapi.h"

#include "qtextlib/qhttp.h"

#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/qttextparse.h"

#include <utility>

namespace BASS {

namespace {

BaseRadioAPI::User g_signedInUser;

// The base's own URL builders and parse operations: a client that uses
// their request kind must provide them.
void notProvided(const char* operation)
{
    // The warning comes before the assertion because Q_ASSERT_X is compiled out of release builds;
    // there the log line is the only sign and the caller goes on with its empty result.
    qCWarning(QT_EXT::lcNetwork, "BaseRadioAPI::%s is not provided by this client (%s)", operation, __FILE__);
    Q_ASSERT_X(false, operation, "the directory client must provide this operation");
}

} // namespace

// m_parseRequest receives this pointer while the object is half built: m_station, m_genre and the
// other members declared after it do not exist yet at that moment.
BaseRadioAPI::BaseRadioAPI()
    : m_parseRequest(this)
{
    resetParser();
}

// Requests go from the event loop; none may call back into this object.
BaseRadioAPI::~BaseRadioAPI()
{
    // The map holds shared pointers, so clearing it need not destroy a request that someone else
    // still holds. Disconnecting first keeps such a survivor from reaching this object.
    for (const auto& request : qAsConst(xmlRequests))
        request->disconnectTransports();
    xmlRequests.clear();
}

void BaseRadioAPI::resetParser()
{
    m_pendingHeading.clear();
    m_station.Clear();
}

void BaseRadioAPI::addRequest(const QSharedPointer<BaseRadioXmlRequest>& request)
{
    Q_ASSERT_X(request, "BaseRadioAPI::addRequest", "xml_req != 0");
    if (!request)
        return;
    // Finished requests are dropped here and not when they end, so their message, code and error
    // text can still be looked up by id until another request is added. The sweep is complete
    // before stopRequest emits signals, whose listeners may change the map.
    for (auto it = xmlRequests.begin(); it != xmlRequests.end();) {
        if (it.value()->isFinished())
            it = xmlRequests.erase(it);
        else
            ++it;
    }
    // Its users hear of its end before the new one starts.
    const QSharedPointer<BaseRadioXmlRequest> replaced = xmlRequests.value(request->getId());
    // The local shared pointer keeps the old request alive while its end is announced. Adding the
    // same object again must not stop it, hence the comparison.
    if (replaced && replaced != request && !replaced->isFinished())
        stopRequest(replaced.data());
    xmlRequests.insert(request->getId(), request);
}

QSharedPointer<BaseRadioXmlRequest> BaseRadioAPI::findRequest(int id) const
{
    return xmlRequests.value(id);
}

bool BaseRadioAPI::isBusy() const
{
    qCDebug(QT_EXT::lcNetwork) << "xmlRequests.count = " << xmlRequests.size();
    // The number of entries does not answer the question, since finished requests stay in the map.
    for (const auto& request : xmlRequests) {
        if (!request->isFinished())
            return true;
    }
    return false;
}

void BaseRadioAPI::stopRequest(BaseRadioXmlRequest* request)
{
    if (!request)
        return;
    const int id = request->getId();
    // The end is announced before the transfer is stopped, and with error false, so listeners see
    // a deliberate stop as an end without failure.
    finishRequest(id, false);
    qCDebug(QT_EXT::lcNetwork) << "stopRequest " << id;
    request->stop();
}

// A request that has ended is not reported a second time.
void BaseRadioAPI::stopAllRequests()
{
    // The loop runs over a copy of the map's values: listeners of the finish signal may add
    // requests, which alters the map, and the copy also keeps each request alive until its turn.
    const auto requests = xmlRequests.values();
    for (const auto& request : requests) {
        if (!request->isFinished())
            stopRequest(request.data());
    }
}

void BaseRadioAPI::stopRequestById(int id)
{
    // An unknown id gives a null pointer, which stopRequest ignores. The temporary shared pointer
    // lives until the call returns.
    stopRequest(findRequest(id).data());
}

QString BaseRadioAPI::requestErrorString(int id) const
{
    const auto request = findRequest(id);
    return request ? request->errorString() : QString();
}

void BaseRadioAPI::notifyRequestStarted(int id)
{
    onRequestStarted(id);
    emit signal_requestStarted(id);
}

void BaseRadioAPI::finishRequest(int id, bool error)
{
    const auto request = findRequest(id);
    // A local answer's end: also when a file's parse under the same id is
    // in the map.
    if (id == m_parseRequest.getId())
        m_parseRequest.setId(0);
    // The flag was set by parseStatusReply while tokens were read; the message and code are taken
    // from the whole text here, before the hook and the signal, so that both find them in the
    // request. Clearing the flag first makes it count once.
    if (request && m_statusReceived) {
        m_statusReceived = false;
        parseStatus(request->getData(), request.data());
    }
    onRequestFinished(id, error);
    emit signal_requestFinished(id, error);
}

// The reference stays tied to the shared record, so a later setUser or forgetPassword shows
// through it. currentUser gives a copy that keeps its values.
const BaseRadioAPI::User& BaseRadioAPI::getUser()
{
    return g_signedInUser;
}

void BaseRadioAPI::currentUser(User& user)
{
    user = g_signedInUser;
}

void BaseRadioAPI::setUser(const User& user)
{
    g_signedInUser = user;
}

void BaseRadioAPI::forgetPassword()
{
    g_signedInUser.password.clear();
    g_signedInUser.passwordHash.clear();
}

// The id of local answers is no network request's.
int BaseRadioAPI::requestKey(const QString& text)
{
    const int hash = QT_EXT::QHttpExt::urlHash(text);
    return hash == QT_EXT::QHttp::LocalRequestId ? hash + 1 : hash;
}

QString BaseRadioAPI::toBase64(const char* bytes, int length)
{
    // With a length of zero or more, zero bytes inside the data are encoded too; QByteArray takes
    // a negative length to mean text that ends at the first zero byte.
    return QString::fromLatin1(QByteArray(bytes, length).toBase64());
}

int BaseRadioAPI::startRequest(const QString& url, int type)
{
    // A builder that the client does not provide returns an empty address, so its starter ends
    // here with 0, the value for no request.
    if (url.isEmpty())
        return 0;
    const BaseRadioXmlRequest* request = get(url, type);
    return request ? request->getId() : 0;
}

// Runs one request to its end and parses the reply before returning. True means that the transfer
// succeeded and the reply was read; it says nothing about the code or message in that reply. An
// empty address gives false with an empty error text.
bool BaseRadioAPI::dialogRequest(const QString& url, int type, const QString& heading, bool visible)
{
    m_errorText.clear();
    if (url.isEmpty())
        return false;
    // parseReply chooses its operation by this type, so it must be set before the reply is handed
    // over.
    m_parseRequest.setRequestType(type, true);
    QT_EXT::HttpDownloadDlg dialog;
    dialog.setGetUrl(url);
    dialog.setHeading(heading);
    const bool accepted = dialog.exec(visible) == QDialog::Accepted;
    // The text is copied before the result is tested, because the dialog ends with this function
    // and errorText() is asked for later.
    m_errorText = dialog.errorText();
    if (!accepted)
        return false;
    m_parseRequest.addData(dialog.result());
    parseReply(&m_parseRequest);
    return true;
}

bool BaseRadioAPI::checkUserLogin(const User& user, bool visible)
{
    // The address is built from the user passed in, not from the signed-in one, so an account can
    // be checked before setUser makes it current.
    return dialogRequest(loginUrl(user), RequestLogin, tr("Checking") + tr("..."), visible);
}

int BaseRadioAPI::searchStations(const QString& text, bool)
{
    return startRequest(searchUrl(text, true), RequestSearch);
}

int BaseRadioAPI::requestRegions()
{
    notProvided("requestRegions");
    return 0;
}

int BaseRadioAPI::requestCountries(const WorldRegion&)
{
    return startRequest(countriesUrl(), RequestCountries);
}

int BaseRadioAPI::requestGenres(bool)
{
    return startRequest(genresUrl(), RequestGenres);
}

int BaseRadioAPI::requestNetworks(bool)
{
    return startRequest(networksUrl(), RequestNetworks);
}

int BaseRadioAPI::requestFavorites(bool)
{
    return startRequest(favoritesUrl(), RequestFavorites);
}

int BaseRadioAPI::requestPopular(bool)
{
    return startRequest(popularUrl(), RequestPopular);
}

int BaseRadioAPI::requestRecommended(bool)
{
    return startRequest(recommendedUrl(), RequestRecommended);
}

int BaseRadioAPI::requestNewStations(bool)
{
    return startRequest(newStationsUrl(), RequestNewStations);
}

int BaseRadioAPI::requestHistory(bool topTen)
{
    // The flag selects both address and type. Both types end in parseStations, where the type
    // still tells the two lists apart.
    return startRequest(historyUrl(topTen), topTen ? RequestTopTen : RequestHistory);
}

// The kind travels with the request: its parse operation picks the list by it.
int BaseRadioAPI::requestCustom(int kind)
{
    const QString url = customUrl(kind);
    // get is called directly because the kind has to be attached to the request object, and
    // startRequest gives back only an id.
    BaseRadioXmlRequest* request = url.isEmpty() ? nullptr : get(url, RequestCustom);
    if (!request)
        return 0;
    request->setUserData(kind);
    return request->getId();
}

int BaseRadioAPI::requestLanguages()
{
    return startRequest(languagesUrl(), RequestLanguages);
}

bool BaseRadioAPI::getLanguages()
{
    // The heading must be set before syncRequest, which takes it and leaves the member empty.
    m_pendingHeading = tr("Getting ") + tr("languages") + tr("...");
    return syncRequest(languagesUrl(), RequestLanguages);
}

bool BaseRadioAPI::getAccountInfo()
{
    m_pendingHeading = tr("Getting ") + tr("account information") + tr("...");
    return syncRequest(accountInfoUrl(), RequestAccountInfo);
}

int BaseRadioAPI::requestAccountInfo()
{
    return startRequest(accountInfoUrl(), RequestAccountInfo);
}

int BaseRadioAPI::requestVersion()
{
    return startRequest(versionUrl(), RequestVersion);
}

bool BaseRadioAPI::getVersion()
{
    m_pendingHeading = tr(" version information") + tr("...");
    return syncRequest(versionUrl(), RequestVersion);
}

bool BaseRadioAPI::createAccount(bool visible)
{
    return dialogRequest(newAccountUrl(), RequestNewAccount, tr("Creating") + tr("..."), visible);
}

bool BaseRadioAPI::changePassword()
{
    return dialogRequest(changePasswordUrl(), RequestPassword, tr("Changing") + tr("..."), true);
}

bool BaseRadioAPI::sendNewPassword()
{
    return dialogRequest(newPasswordUrl(), RequestPassword, tr("Sending") + tr("..."), true);
}

bool BaseRadioAPI::addFavorite(const QString& stationId)
{
    // dialogRequest empties m_errorText at its start, so the second test sees this request's text
    // and not one from an earlier failure.
    return syncRequest(addFavoriteUrl(stationId), RequestAddFavorite) && m_errorText.isEmpty();
}

bool BaseRadioAPI::removeFavorite(const QString& stationId)
{
    return syncRequest(removeFavoriteUrl(stationId), RequestRemoveFavorite) && m_errorText.isEmpty();
}

void BaseRadioAPI::reportFailedStation(const QString& stationId)
{
    // The id is dropped and parseReply skips this type: nobody waits for the answer.
    if (!stationId.isEmpty())
        startRequest(reportFailedStationUrl(stationId), RequestFailedStation);
}

int BaseRadioAPI::searchByUrl(const QString& url)
{
    // The search type sends the reply to parseStations, so the page behind the address must have
    // the form of the client's search results.
    const BaseRadioXmlRequest* request = get(url, RequestSearch);
    return request ? request->getId() : 0;
}

// The message is left untouched when the check fails, so the caller's text survives.
bool BaseRadioAPI::checkLogin(QString& message, bool visible)
{
    if (!checkUserLogin(getUser(), visible))
        return false;
    message = m_parseRequest.getMessage();
    return true;
}

void BaseRadioAPI::stationFound()
{
    // Listeners get the address of a member that is emptied right after the signal. They must copy
    // what they need during the call; a queued connection would find a cleared station. The same
    // holds for genreFound and networkFound.
    emit signal_stationFound(&m_station);
    m_station.Clear();
}

void BaseRadioAPI::genreFound()
{
    emit signal_genreFound(&m_genre);
    m_genre.Clear();
}

void BaseRadioAPI::networkFound()
{
    emit signal_networkFound(&m_network);
    m_network.Clear();
}

bool BaseRadioAPI::isErrorReply(BaseRadioXmlRequest* request)
{
    // The request's message and code are overwritten as a side effect. A "code" element of 2 gives
    // true; a reply with only the status "error" gets code 1 and gives false.
    parseStatus(request->getData(), request);
    return request->getCode() == 2;
}

// Reads as far as the data received so far goes; the next piece of data
// goes on from there.
void BaseRadioAPI::parseReply(BaseRadioXmlRequest* request)
{
    Q_ASSERT_X(request, "BaseRadioAPI::parseReply", "xml_req");
    if (!request)
        return;
    const int type = request->getRequestType();
    // The check covers the range, not its gaps: 5 and 21 have no request type, pass it and reach
    // the default branch, where the tokens are read and ignored.
    Q_ASSERT_X(type > 0 && type <= RequestFailedStation, "BaseRadioAPI::parseReply", "unknown request type");
    if (type == RequestFailedStation)
        return;
    BaseRadioXmlParser* parser = request->getParser();
    // The stop test is repeated for each token because a parse operation can emit signals, and a
    // listener may stop the request in the middle of the reply.
    while (!parser->atEnd() && !request->isStopped()) {
        parser->readNext();
        parser->onStartElement();
        parser->onEndElement();
        // The operation is called once per token, not once per reply, so it has to look at the
        // parser's present position and keep what it has gathered between calls.
        switch (type) {
        case RequestCustom:
            parseCustom(request);
            break;
        case RequestLogin:
            parseLoginReply(request);
            break;
        case RequestNewAccount:
        case RequestPassword:
        case RequestAddFavorite:
        case RequestRemoveFavorite:
        case RequestStationChange:
            parseStatusReply(request);
            break;
        case RequestSearch:
        case RequestFavorites:
        case RequestHistory:
        case RequestTopTen:
        case RequestPopular:
        case RequestRecommended:
        case RequestNewStations:
            parseStations(request);
            break;
        case RequestCountries:
            parseCountries(request);
            break;
        case RequestGenres:
            parseGenres(request);
            break;
        case RequestNetworks:
            parseNetworks(request);
            break;
        case RequestLanguages:
            parseLanguages(request);
            break;
        case RequestVersion:
            parseVersion(request);
            break;
        case RequestAccountInfo:
            parseAccountInfo(request);
            break;
        default:
            break;
        }
    }
}

// Because of the call per token, a client that uses this kind without an operation of its own logs
// one warning for each token of the reply. This goes for the other default operations too.
void BaseRadioAPI::parseCustom(BaseRadioXmlRequest*)
{
    notProvided("parseCustom");
}

void BaseRadioAPI::parseStations(BaseRadioXmlRequest*)
{
    notProvided("parseStations");
}

void BaseRadioAPI::parseCountries(BaseRadioXmlRequest*)
{
    notProvided("parseCountries");
}

void BaseRadioAPI::parseGenres(BaseRadioXmlRequest*)
{
    notProvided("parseGenres");
}

void BaseRadioAPI::parseNetworks(BaseRadioXmlRequest*)
{
    notProvided("parseNetworks");
}

void BaseRadioAPI::parseAccountInfo(BaseRadioXmlRequest*)
{
    notProvided("parseAccountInfo");
}

void BaseRadioAPI::parseLanguages(BaseRadioXmlRequest*)
{
    notProvided("parseLanguages");
}

void BaseRadioAPI::parseVersion(BaseRadioXmlRequest*)
{
    notProvided("parseVersion");
}

void BaseRadioAPI::parseStatus(const QString& text, BaseRadioXmlRequest* request)
{
    QT_EXT::QtTextParse scan(text);
    const QString message = scan.getTagText(QStringLiteral("message"));
    // Each search starts again from the top, so the elements may stand in any order in the reply.
    scan.toStart();
    const QString codeText = scan.getTagText(QStringLiteral("code"));
    int code = 0;
    if (codeText.isEmpty()) {
        scan.toStart();
        // The status counts only when the code is missing or empty, and the comparison is
        // case-sensitive: "error" gives 1, while "Error", "ok" or no status gives 0.
        code = scan.getTagText(QStringLiteral("status")) == QLatin1String("error") ? 1 : 0;
    } else {
        // Text that is no unsigned number, such as "abc" or "-1", becomes 0, the same value as a
        // reply without an error.
        code = int(codeText.toUInt());
    }
    request->setMessage(message);
    request->setCode(code);
}

void BaseRadioAPI::parseStatusReply(BaseRadioXmlRequest*)
{
    // Only a mark is left here, as the reply may still be arriving when a token is read.
    // finishRequest does the reading, and repeated calls change nothing.
    m_statusReceived = true;
}

void BaseRadioAPI::parseLoginReply(BaseRadioXmlRequest* request)
{
    parseStatusReply(request);
}

QString BaseRadioAPI::cacheFilePath(const QString&)
{
    notProvided("cacheFilePath");
    return QString();
}

QString BaseRadioAPI::loginUrl(const User&)
{
    notProvided("loginUrl");
    // The empty address is what stops the request: dialogRequest returns false on it before any
    // dialog is made, just as startRequest returns 0.
    return QString();
}

QString BaseRadioAPI::searchUrl(const QString&, bool)
{
    notProvided("searchUrl");
    return QString();
}

QString BaseRadioAPI::countriesUrl()
{
    notProvided("countriesUrl");
    return QString();
}

QString BaseRadioAPI::genresUrl()
{
    notProvided("genresUrl");
    return QString();
}

QString BaseRadioAPI::networksUrl()
{
    notProvided("networksUrl");
    return QString();
}

QString BaseRadioAPI::favoritesUrl()
{
    notProvided("favoritesUrl");
    return QString();
}

QString BaseRadioAPI::historyUrl(bool)
{
    notProvided("historyUrl");
    return QString();
}

QString BaseRadioAPI::addFavoriteUrl(const QString&)
{
    notProvided("addFavoriteUrl");
    return QString();
}

QString BaseRadioAPI::removeFavoriteUrl(const QString&)
{
    notProvided("removeFavoriteUrl");
    return QString();
}

QString BaseRadioAPI::languagesUrl()
{
    notProvided("languagesUrl");
    return QString();
}

QString BaseRadioAPI::versionUrl()
{
    notProvided("versionUrl");
    return QString();
}

QString BaseRadioAPI::popularUrl()
{
    notProvided("popularUrl");
    return QString();
}

QString BaseRadioAPI::recommendedUrl()
{
    notProvided("recommendedUrl");
    return QString();
}

QString BaseRadioAPI::newStationsUrl()
{
    notProvided("newStationsUrl");
    return QString();
}

QString BaseRadioAPI::newAccountUrl()
{
    notProvided("newAccountUrl");
    return QString();
}

QString BaseRadioAPI::customUrl(int)
{
    notProvided("customUrl");
    // requestCustom tests for this empty address itself, since it does not go through
    // startRequest.
    return QString();
}

QString BaseRadioAPI::changePasswordUrl()
{
    notProvided("changePasswordUrl");
    return QString();
}

QString BaseRadioAPI::newPasswordUrl()
{
    notProvided("newPasswordUrl");
    return QString();
}

QString BaseRadioAPI::accountInfoUrl()
{
    notProvided("accountInfoUrl");
    return QString();
}

QString BaseRadioAPI::reportFailedStationUrl(const QString&)
{
    notProvided("reportFailedStationUrl");
    return QString();
}

bool BaseRadioAPI::syncRequest(const QString& url, int type)
{
    // The heading is taken out before the dialog runs. Its nested event loop may start another
    // synchronous request with a heading of its own, and a later one that sets none, such as
    // addFavorite, must not show this one.
    const QString heading = std::exchange(m_pendingHeading, QString());
    return dialogRequest(url, type, heading, false);
}

// An override runs before the matching signal is emitted, so the client can bring its own state up
// to date before listeners ask for it.
void BaseRadioAPI::onRequestStarted(int)
{
}

void BaseRadioAPI::onRequestFinished(int, bool)
{
}

void BaseRadioAPI::reportError(const QString& message, const BaseRadioXmlRequest* request)
{
    // Listeners get a plain pointer. addRequest may later drop the finished request, so one that
    // needs it afterwards should keep the id and ask findRequest.
    emit signal_errorMess(message, request);
}

void BaseRadioAPI::reportNetworkProgress(qint64 received, qint64 total, int percent)
{
    emit signal_networkProgress(received, total, percent);
}

void BaseRadioAPI::reportHttpProgress(int done, int total, int percent)
{
    emit signal_httpProgress(done, total, percent);
}

} // namespace BASS
