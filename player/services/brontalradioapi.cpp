// The directory client: construction, service addresses, the common
// parameters of every request and the account parameters of the lists.
#include "player/services/brontalradioapi.h"

#include "player/services/directoryparsestate.h"
#include "player/services/httpversion.h"
#include "player/storage/appsettings.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

namespace {

// One value for the whole program, behind a function so that it is not built before the first
// call. The setting and setStationReportUrl both go through withHttpScheme.
QT_EXT::FirstUseValue<QString>& stationReportsUrl()
{
    static QT_EXT::FirstUseValue<QString> url(
        [] { return QT_EXT::withHttpScheme(AppSettings::instance().stationReportsUrl()); });
    return url;
}

// Returns a reference to the pointer, so the same function serves to read and to set it. It is
// null until setRecentStations is called.
const Presets*& recentStationList()
{
    static const Presets* recent = nullptr;
    return recent;
}

// The cast keeps a minus sign out of the request: a key of -1 would be sent as 4294967295.
QString unsignedKey(const QString& text)
{
    return QString::number(quint32(BASS::BaseRadioAPI::requestKey(text)));
}

} // namespace

BrontalRadioAPI::BrontalRadioAPI(QObject* parent)
{
    setParent(parent);
    // Finished requests pass through slot_httpReady and leave as signal_httpReady, so listeners
    // connect to this object and not to its http member.
    connect(&http, &QT_EXT::QHttpExt::sig_Finished, this, &BrontalRadioAPI::slot_httpReady);
    setServiceDomain(QUrl(AppSettings::directoryBaseUrl()).host());
    applyNetworkManagerSetting();
    setIncrementalParsing(true);
    keepAllStations = AppSettings::instance().GetShowAllStations();
}

BrontalRadioAPI::~BrontalRadioAPI() = default;

void BrontalRadioAPI::slot_httpReady(const QT_EXT::QHttpExt::httpInfo* record)
{
    emit signal_httpReady(record);
}

// ---- service addresses --------------------------------------------------------

void BrontalRadioAPI::setStationReportUrl(const QString& url)
{
    stationReportsUrl().set(QT_EXT::withHttpScheme(url));
}

// The slash is added to a local copy, so callers can append a page name directly while the stored
// address stays as it was set.
QString BrontalRadioAPI::stationReportBaseUrl()
{
    QString url = stationReportsUrl().get();
    QT_EXT::addTrailingSlash(url);
    return url;
}

QStringList BrontalRadioAPI::defaultGenres()
{
    return {QStringLiteral("50s"),          QStringLiteral("60s"),         QStringLiteral("70s"),
            QStringLiteral("80s"),          QStringLiteral("90s"),         QStringLiteral("Bollywood"),
            QStringLiteral("Blues"),        QStringLiteral("Celtic"),      QStringLiteral("Chill"),
            QStringLiteral("Christmas"),    QStringLiteral("Classic Rock"), QStringLiteral("Classical"),
            QStringLiteral("Country"),      QStringLiteral("Dance"),       QStringLiteral("Easy Listening"),
            QStringLiteral("Electronic"),   QStringLiteral("Folk"),        QStringLiteral("Jazz"),
            QStringLiteral("Latin"),        QStringLiteral("Oldies"),      QStringLiteral("Reggae"),
            QStringLiteral("Rock"),         QStringLiteral("Smooth Jazz"), QStringLiteral("Soundtracks"),
            QStringLiteral("Trance")};
}

void BrontalRadioAPI::applyNetworkManagerSetting()
{
    // The setting asks for the old manager, hence the negation.
    setUseNetworkManager(!AppSettings::instance().GetUseOldNetworkManager());
}

// Only the pointer is kept, for all objects of the class; the list must live as long as it can be
// read through recentStations.
void BrontalRadioAPI::setRecentStations(const Presets* recent)
{
    recentStationList() = recent;
}

// ---- parameters ------------------------------------------------------------------

QString BrontalRadioAPI::appendCommonParams(const QString& url) const
{
    // The time is read once because the key is computed from the very token that is sent; a second
    // reading could fall in the next second and no longer match. The url must already hold its
    // "?", as the parameters begin with "&".
    const QString token = QString::number(QDateTime::currentSecsSinceEpoch());
    return url + QStringLiteral("&app_version=") + AppSettings::appTitle() + QStringLiteral("&token=") + token
        + QStringLiteral("&key=") + unsignedKey(token);
}

// A form carries the bare version, which the service reads as a number.
void BrontalRadioAPI::addCommonFields(QMap<QString, QString>& fields) const
{
    // As in appendCommonParams, key and token come from one reading of the clock. Fields of the
    // same names already in the map are replaced.
    const QString token = QString::number(QDateTime::currentSecsSinceEpoch());
    fields.insert(QStringLiteral("app_version"), HttpVersion::kProgramVersion);
    fields.insert(QStringLiteral("token"), token);
    fields.insert(QStringLiteral("key"), unsignedKey(token));
}

QString BrontalRadioAPI::directoryUrl() const
{
    return appendCommonParams(AppSettings::directoryBaseUrl() + QStringLiteral("radiostations3xml.aspx?"));
}

QString BrontalRadioAPI::sqlUrl(const QString& sql, bool percentEncode) const
{
    const QString base64 = QString::fromLatin1(sql.toUtf8().toBase64());
    // Base64 can contain "+", "/" and "=", which have a meaning of their own in a URL. The key is
    // made from the plain SQL, not from its encoded form. arg() applies to the last literal alone,
    // so an escape such as "%2B" before it is not taken for a place marker.
    return directoryUrl() + QStringLiteral("&sql=") + (percentEncode ? QT_EXT::percentEncode(base64) : base64)
        + QStringLiteral("&sql_key=") + unsignedKey(sql) + QStringLiteral("&max_stations=%1").arg(maxStations);
}

// Carries the same values as sqlUrl, with the base64 text left unescaped. The token and its key
// are not included; addCommonFields supplies those.
QMap<QString, QString> BrontalRadioAPI::sqlPostFields(const QString& sql) const
{
    return {{QStringLiteral("sql"), QString::fromLatin1(sql.toUtf8().toBase64())},
            {QStringLiteral("sql_key"), unsignedKey(sql)},
            {QStringLiteral("max_stations"), QString::number(maxStations)}};
}

QString BrontalRadioAPI::userParams(bool withPassword) const
{
    const User& user = getUser();
    // An override stands in for both the id and the name: "42" gives user_id=42 and username=42.
    // The password hash below is still that of the current user.
    const QString userId = userIdOverride.isEmpty() ? user.userId : userIdOverride;
    const QString userName = userIdOverride.isEmpty() ? user.userName : userIdOverride;
    QString params = QStringLiteral("&user_id=") + QT_EXT::percentEncode(userId) + QStringLiteral("&username=") + QT_EXT::percentEncode(userName);
    if (withPassword)
        params += QStringLiteral("&password=") + QT_EXT::percentEncode(user.passwordHash);
    // The disk is checked on each call, so adding or removing the file takes effect with the next
    // request.
    if (QFileInfo::exists(AppSettings::instance().shippedFilePath(QStringLiteral("custom_logo.png"))))
        params += QStringLiteral("&custom=true");
    return params;
}

// Tests the name and password, while isUserSignedIn tests the id and name, so the two can differ
// for the same user.
bool BrontalRadioAPI::isSignedIn() const
{
    return !getUser().userName.isEmpty() && !getUser().password.isEmpty();
}

bool BrontalRadioAPI::isUserSignedIn()
{
    return !getUser().userId.isEmpty() && !getUser().userName.isEmpty();
}

bool BrontalRadioAPI::isStationEditRequest() const
{
    return localResultFlag || m_parseRequest.getId() == LocalRequestId;
}

// Codes 0 and 1 do not count as failure; 2 and above do.
bool BrontalRadioAPI::stationEditFailed() const
{
    return m_parseRequest.getCode() > 1;
}

QString BrontalRadioAPI::favoritesFileName() const
{
    return QStringLiteral("favorites_%1.xml").arg(AppSettings::accountFilePart(getUser().userId));
}

// Uses the same account part as favoritesFileName; the different prefix keeps the two lists of one
// account apart.
QString BrontalRadioAPI::externalFavoritesFileName() const
{
    return QStringLiteral("favorites_external_%1.xml").arg(AppSettings::accountFilePart(getUser().userId));
}

// Null when no list has been set, so callers must check.
const Presets* BrontalRadioAPI::recentStations()
{
    return recentStationList();
}
