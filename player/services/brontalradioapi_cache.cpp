// The directory client's cache files and its answers built without the
// network: cached lists, the region, country and state lists, and texts
// parsed at once.
#include "player/services/brontalradioapi.h"

#include "player/services/directoryparsestate.h"
#include "player/storage/appsettings.h"
#include "player/storage/countryapp.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/waitcursor.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>

#include <utility>

using BASS::BaseRadioXmlRequest;

namespace {

const QString kXmlSuffix = QStringLiteral(".xml");
const QString kCacheSuffix = QStringLiteral(".dravik");
const int kStationCacheDays = 7;
const int kMinCachedReplyLength = 1025;

QString withCacheSuffix(const QString& name)
{
    if (!name.endsWith(kXmlSuffix))
        return name;
    return name.left(name.size() - kXmlSuffix.size()) + kCacheSuffix;
}

// Lists that change seldom: their files are read at any age.
bool neverExpires(const QString& name)
{
    for (const QString& kind : {QStringLiteral("ExcludeList."), QStringLiteral("Genres."), QStringLiteral("Networks.")}) {
        if (name.contains(kind, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// ---- cache files ------------------------------------------------------------------

QString BrontalRadioAPI::cacheFilePath(const QString& fileName)
{
    return AppSettings::instance().cacheFilePath(fileName);
}

void BrontalRadioAPI::saveCache(const QByteArray& bytes, const QString& fileName)
{
    BaseRadioAPI::saveCache(bytes, withCacheSuffix(fileName));
}

// The administrator sees every list as the service has it now.
bool BrontalRadioAPI::loadCache(QString& text, const QString& fileName)
{
    return isCacheUsable(fileName) && BaseRadioAPI::loadCache(text, withCacheSuffix(fileName));
}

// A file being written is today's.
bool BrontalRadioAPI::isCacheUsable(const QString& fileName)
{
    if (AppSettings::instance().isAdminMode(false))
        return false;
    const QString name = withCacheSuffix(fileName);
    if (neverExpires(name))
        return true;
    const QString path = QDir::isRelativePath(name) ? cacheFilePath(name) : name;
    const bool written = isCacheWritePending(path);
    if (!written && !QFileInfo::exists(path))
        return false;
    // Favourites always come from the service; their files are written
    // for other uses only.
    if (fileName.startsWith(QLatin1String("favorites_")))
        return false;
    return written || !isCacheExpired(path);
}

// Calendar days, whatever the time of day.
bool BrontalRadioAPI::isCacheExpired(const QString& path) const
{
    const QDateTime lastModified = QFileInfo(path).lastModified();
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = lastModified.daysTo(now);
    qCDebug(QT_EXT::lcNetwork) << "BrontalRadioAPI::loadCache dt_last_modified " << lastModified;
    qCDebug(QT_EXT::lcNetwork) << "BrontalRadioAPI::loadCache dt_now " << now;
    qCDebug(QT_EXT::lcNetwork) << "BrontalRadioAPI::loadCache days to " << days;
    return days > kStationCacheDays;
}

void BrontalRadioAPI::saveStationsCache(const QString& name, const QByteArray& bytes)
{
    if (!bytes.contains("<stations>") && !bytes.contains("<Stations>"))
        return;
    if (!name.isEmpty() && bytes.size() >= kMinCachedReplyLength)
        saveCache(bytes, name);
}

// ---- answers without the network ----------------------------------------------------

void BrontalRadioAPI::beginLocalAnswer()
{
    m_parseRequest.setId(LocalRequestId);
    notifyRequestStarted(LocalRequestId);
}

int BrontalRadioAPI::endLocalAnswer()
{
    finishRequest(LocalRequestId, false);
    return LocalRequestId;
}

void BrontalRadioAPI::runLocalParse(const QString& text, int type, int userData)
{
    m_parseRequest.setRequestType(type, true);
    m_parseRequest.setUserData(userData);
    dropParseState(&m_parseRequest);
    m_parseRequest.addData(text);
    parseReply(&m_parseRequest);
}

int BrontalRadioAPI::answerLocally(const QString& text, int type, int userData)
{
    beginLocalAnswer();
    runLocalParse(text, type, userData);
    return endLocalAnswer();
}

// The file is read on the cache thread and its text parsed a slice per turn
// of the event loop, as a reply is, so that a long list never holds the
// window. A file that gives no text after all ends the local answer empty,
// and the list is fetched.
int BrontalRadioAPI::answerFromCache(const QString& name, const std::function<int()>& fetch)
{
    QSharedPointer<BaseRadioXmlRequest> request(new BaseRadioXmlRequest(this), &QObject::deleteLater);
    request->setRequestType(RequestSearch, true);
    request->setId(LocalRequestId);
    addRequest(request);
    notifyRequestStarted(LocalRequestId);
    BaseRadioXmlRequest* answer = request.data();
    auto* reading = new QFutureWatcher<QByteArray>(answer);
    connect(reading, &QFutureWatcherBase::finished, answer, [this, answer, reading, fetch] {
        QByteArray bytes = reading->result();
        reading->deleteLater();
        // Stopped, or replaced by a newer local answer, while it was read.
        if (answer->isFinished())
            return;
        if (!bytes.isEmpty()) {
            answer->parseInSlices(std::move(bytes));
            return;
        }
        answer->markFinished();
        finishRequest(LocalRequestId, false);
        fetch();
    });
    reading->setFuture(readCacheLater(withCacheSuffix(name)));
    return LocalRequestId;
}

int BrontalRadioAPI::parseCachedGenres(const QString& text)
{
    QT_EXT::WaitCursor busy;
    return answerLocally(text, RequestGenres, 0);
}

int BrontalRadioAPI::parseCachedNetworks(const QString& text)
{
    QT_EXT::WaitCursor busy;
    return answerLocally(text, RequestNetworks, 0);
}

int BrontalRadioAPI::parseCachedExcludeList(const QString& text)
{
    QT_EXT::WaitCursor busy;
    return answerLocally(text, RequestCustom, ExcludeList);
}

void BrontalRadioAPI::parseStationsText(const QString& text)
{
    m_station.Clear();
    skipNextStation = true;
    runLocalParse(text, RequestSearch, 0);
    skipNextStation = false;
}

// Answers 1, not the local id: callers only tell it from 0.
int BrontalRadioAPI::requestRegions()
{
    beginLocalAnswer();
    const auto& regions = AppSettings::instance().countriesFile().regions();
    for (auto it = regions.constBegin(); it != regions.constEnd(); ++it) {
        m_region.SetName(it.key());
        emit signal_regionFound(&m_region);
    }
    endLocalAnswer();
    return 1;
}

int BrontalRadioAPI::requestCountries(const BASS::WorldRegion& region)
{
    beginLocalAnswer();
    QList<NS_COUNTRIES::CountryApp*> countries;
    AppSettings::instance().countriesFile().countriesOfRegion(region.GetName(), countries);
    for (const NS_COUNTRIES::CountryApp* country : qAsConst(countries))
        emit signal_countryFound(country);
    return endLocalAnswer();
}

int BrontalRadioAPI::getCountryStates(const QString& country)
{
    beginLocalAnswer();
    const NS_COUNTRIES::CountryApp* found = AppSettings::instance().countriesFile().findCountry(country);
    if (!found || !found->hasStates()) {
        endLocalAnswer();
        return 0;
    }
    for (const NS_COUNTRIES::CState* state : *found->statesByName())
        emit signal_countryStateFound(state);
    return endLocalAnswer();
}
