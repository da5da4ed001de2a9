#pragma once

#include "bassqt/baseradioxmlrequest.h"
#include "bassqt/country.h"
#include "bassqt/genre.h"
#include "bassqt/network.h"
#include "bassqt/station.h"
#include "bassqt/worldregion.h"
#include "qtextlib/serialwriter.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class IPLocation;
class QTreeWidgetItem;

namespace BASS {

// The common base of the directory clients. A request kind is a starter,
// a URL builder, a request type and a parse operation; the base runs the
// transfers (on a network manager, or on QHttp for the old path), keeps the
// running requests by id, reports start, progress and end, parses replies
// token by token into the client's parse operations, keeps compressed
// ".dat" reply caches and the signed-in user, and looks up where the user
// or a web site is. Clients provide the URL builders and parse operations
// of the kinds they use; reaching the base's own is a programming error.
// Threads: GUI thread only, the static values included; the cache files
// are written and read on a thread of the API's own. Synchronous
// requests wait in a nested event loop, so other requests' signals arrive
// meanwhile.
class BaseRadioAPI : public QObject
{
    Q_OBJECT

public:
    // The directory account, nine texts in this order.
    struct User
    {
        QString accountText0; // meaning given by the account dialogs
        QString accountText1;
        QString userId;
        QString userName;
        QString ipAddress;
        QString country;
        QString city;
        QString password;     // as typed
        QString passwordHash; // md5HexUtf8 of the password
    };

    // Addresses (scheme and host) and key of the look-up services.
    struct LookupServices
    {
        QString publicIpUrl;
        QString ipLocationUrl;
        QString ipLocationKey;
        QString domainIpUrl;
    };

    enum RequestType {
        RequestCustom = 1,
        RequestLogin = 2,
        RequestNewAccount = 3,
        RequestPassword = 4,
        RequestSearch = 6,
        RequestCountries = 7,
        RequestGenres = 8,
        RequestNetworks = 9,
        RequestFavorites = 10,
        RequestHistory = 11,
        RequestTopTen = 12,
        RequestPopular = 13,
        RequestRecommended = 14,
        RequestNewStations = 15,
        RequestAddFavorite = 16,
        RequestRemoveFavorite = 17,
        RequestLanguages = 18,
        RequestVersion = 19,
        RequestAccountInfo = 20,
        RequestStationChange = 22,
        RequestFailedStation = 23
    };

    BaseRadioAPI();
    ~BaseRadioAPI() override;

    void resetParser();

    // Request bookkeeping. Finished requests stay in the map until the next
    // one is added; a request added under the id of an unfinished one
    // stops that one first.
    void addRequest(const QSharedPointer<BaseRadioXmlRequest>& request);
    QSharedPointer<BaseRadioXmlRequest> findRequest(int id) const;
    bool isBusy() const;
    void stopRequest(BaseRadioXmlRequest* request);
    void stopAllRequests();
    void stopRequestById(int id);
    QString requestErrorString(int id) const;
    void notifyRequestStarted(int id);
    void finishRequest(int id, bool error);

    BaseRadioXmlRequest* getParseRequest() { return &m_parseRequest; }
    int getParseRequestType() const { return m_parseRequest.getRequestType(); }
    QString lastMessage() const { return m_parseRequest.getMessage(); }
    int lastCode() const { return m_parseRequest.getCode(); }
    Station* getStation() { return &m_station; }
    void setIncrementalParsing(bool on) { m_incrementalParsing = on; }
    bool isIncrementalParsing() const { return m_incrementalParsing; }

    // The signed-in user, changed only through the setters.
    static const User& getUser();
    static void currentUser(User& user);
    static void setUser(const User& user);
    // The password and its digest are no proof any more (after a change).
    static void forgetPassword();
    static int requestKey(const QString& text);
    static QString toBase64(const char* bytes, int length);

    // The transport: the network manager (true) or the old path.
    static void setUseNetworkManager(bool use);
    static bool useNetworkManager();
    // URLs on this domain go on the old path with their query as a form body.
    static void setServiceDomain(const QString& domain);

    static LookupServices lookupServices();
    static void setLookupServices(const LookupServices& services);

    // Synchronous look-ups in hidden download dialogs; what is not found
    // stays empty. An address is only used when it reads as an IP address.
    void lookupPublicIP(User& user);
    void lookupIpLocation(const QString& address, IPLocation& location);
    void lookupDomainLocation(const QString& hostOrUrl, IPLocation& location);
    // The pieces of the public IP look-up, for the background one too.
    static QString publicIpPageUrl();
    // Empty when the page holds no IP address.
    static QString addressInPublicIpPage(const QString& page);
    // Empty when the text is no IP address.
    static QString ipLocationUrl(const QString& address);

    // Starters: the request id, 0 when none was started.
    virtual bool checkUserLogin(const User& user, bool visible);
    virtual int searchStations(const QString& text, bool refresh);
    virtual int requestRegions();
    virtual int requestCountries(const WorldRegion& region);
    virtual int requestGenres(bool refresh);
    virtual int requestNetworks(bool refresh);
    virtual int requestFavorites(bool refresh);
    virtual int requestPopular(bool refresh);
    virtual int requestRecommended(bool refresh);
    virtual int requestNewStations(bool refresh);
    virtual int requestHistory(bool topTen);
    virtual int requestCustom(int kind);
    virtual int requestLanguages();
    virtual bool getLanguages();
    virtual bool getAccountInfo();
    virtual int requestAccountInfo();
    virtual int requestVersion();
    virtual bool getVersion();
    virtual bool createAccount(bool visible);
    virtual bool changePassword();
    virtual bool sendNewPassword();
    // False when the request was not made or the transfer failed; the
    // reason is then errorText().
    virtual bool addFavorite(const QString& stationId);
    virtual bool removeFavorite(const QString& stationId);
    // The failure of the last synchronous request; empty after a success.
    QString errorText() const { return m_errorText; }
    // The list node that the current request fills, for the list that owns
    // the client; the client never reads it. Null: the list's top level.
    QTreeWidgetItem* targetNode() const { return m_targetNode; }
    void setTargetNode(QTreeWidgetItem* node) { m_targetNode = node; }
    virtual void reportFailedStation(const QString& stationId);
    virtual int searchByUrl(const QString& url);
    // The reply compressed into a ".dat" file beside the ".xml" name. The
    // compression and the write run on the API's own thread, in the order
    // asked; the file is replaced whole or not at all.
    virtual void saveCache(const QByteArray& bytes, const QString& fileName);
    // Returns when the cache files asked for so far are written; at once
    // when none is being written. A list asked for again right after it
    // arrived waits for its file rather than fetching it anew.
    void waitForCacheWrites();
    // False when the file does not open or holds no compressed text; the
    // text is then left as it was. Waits for the files being written.
    virtual bool loadCache(QString& text, const QString& fileName);
    // The same read on the cache thread, after the files asked for so far
    // are written: the uncompressed bytes, empty when the file gives none.
    QFuture<QByteArray> readCacheLater(const QString& fileName);
    // A file asked for that is not written yet.
    bool isCacheWritePending(const QString& fileName);
    virtual bool checkLogin(QString& message, bool visible);
    virtual void stationFound();
    virtual void genreFound();
    virtual void networkFound();
    virtual bool isErrorReply(BaseRadioXmlRequest* request);
    virtual void parseReply(BaseRadioXmlRequest* request);
    virtual void parseCustom(BaseRadioXmlRequest* request);
    virtual void parseStations(BaseRadioXmlRequest* request);
    virtual void parseCountries(BaseRadioXmlRequest* request);
    virtual void parseGenres(BaseRadioXmlRequest* request);
    virtual void parseNetworks(BaseRadioXmlRequest* request);
    virtual void parseAccountInfo(BaseRadioXmlRequest* request);
    virtual void parseLanguages(BaseRadioXmlRequest* request);
    virtual void parseVersion(BaseRadioXmlRequest* request);
    // The "message" element, and the "code" element or else the "status"
    // element ("error": 1, otherwise 0), into the request.
    virtual void parseStatus(const QString& text, BaseRadioXmlRequest* request);
    virtual void parseStatusReply(BaseRadioXmlRequest* request);
    virtual void parseLoginReply(BaseRadioXmlRequest* request);
    virtual QString cacheFilePath(const QString& fileName);
    // The sign-in check of that user's account.
    virtual QString loginUrl(const User& user);
    virtual QString searchUrl(const QString& text, bool encode);
    virtual QString countriesUrl();
    virtual QString genresUrl();
    virtual QString networksUrl();
    virtual QString favoritesUrl();
    virtual QString historyUrl(bool topTen);
    virtual QString addFavoriteUrl(const QString& stationId);
    virtual QString removeFavoriteUrl(const QString& stationId);
    virtual QString languagesUrl();
    virtual QString versionUrl();
    virtual QString popularUrl();
    virtual QString recommendedUrl();
    virtual QString newStationsUrl();
    virtual QString newAccountUrl();
    virtual QString customUrl(int kind);
    virtual QString changePasswordUrl();
    virtual QString newPasswordUrl();
    virtual QString accountInfoUrl();
    virtual QString reportFailedStationUrl(const QString& stationId);
    virtual bool syncRequest(const QString& url, int type);
    // Starts a request and enters it in the map; null when none started.
    virtual BaseRadioXmlRequest* get(const QString& url, int type);
    virtual bool startNetworkRequest(BaseRadioXmlRequest* request, int type);
    virtual bool getHttp(BaseRadioXmlRequest* request, int type);
    virtual void onRequestStarted(int id);
    virtual void onRequestFinished(int id, bool error);
    virtual void reportError(const QString& message, const BaseRadioXmlRequest* request);
    virtual void reportNetworkProgress(qint64 received, qint64 total, int percent);
    virtual void reportHttpProgress(int done, int total, int percent);

signals:
    void signal_requestStarted(int id);
    void signal_requestFinished(int id, bool error);
    void signal_networkProgress(qint64 received, qint64 total, int percent);
    void signal_httpProgress(int done, int total, int percent);
    void signal_stationFound(const Station* station);
    void signal_genreFound(const Genre* genre);
    void signal_networkFound(const Network* network);
    void signal_countryFound(const Country* country);
    void signal_regionFound(const WorldRegion* region);
    void signal_customFound(int kind, const QObject* object);
    void signal_errorMess(QString message, const BaseRadioXmlRequest* request);

protected:
    QMap<int, QSharedPointer<BaseRadioXmlRequest>> xmlRequests;
    QString m_pendingHeading; // of the next synchronous request
    bool m_incrementalParsing = false;
    BaseRadioXmlRequest m_parseRequest;
    bool m_statusReceived = false;
    // Before the writer, which waits for its jobs when it ends: they use them.
    QHash<QString, int> m_pendingWrites; // by path, also changed on the writer's thread
    QMutex m_pendingWritesLock;
    QT_EXT::SerialWriter m_cacheWriter;
    Station m_station;
    WorldRegion m_region;
    Genre m_genre;
    Network m_network;

private:
    QString m_errorText;
    QTreeWidgetItem* m_targetNode = nullptr;

    int startRequest(const QString& url, int type);
    bool dialogRequest(const QString& url, int type, const QString& heading, bool visible);
    QString cachePath(const QString& fileName);
};

} // namespace BASS
