/*
 * Finds a public IP address, or the address behind a host name, by scraping web pages, and then
 * asks a location service about it. Each lookup builds a URL from the shared g_lookupServices,
 * fetches the page through a hidden dialog and cuts out the address between fixed markers. Both
 * the public IP and the domain lookup end in lookupIpLocation, which sends no request unless the
 * text parses as an IP address.
 */
#include "bassqt/baseradioapi.h"

#include "bassqt/constants.h"
#include "bassqt/iplocation.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/qttextparse.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/waitcursor.h"

#include <QHostAddress>
#include <QUrl>

namespace BASS {

namespace {

BaseRadioAPI::LookupServices g_lookupServices = {
    QString::fromLatin1(kPublicIpServiceUrl),
    QString::fromLatin1(kIpLocationServiceUrl),
    QString::fromLatin1(kIpLocationServiceKey),
    QString::fromLatin1(kDomainIpServiceUrl),
};

constexpr int kMaxAddressLength = 64;

// A page in a hidden download dialog that shows no errors; false when the
// dialog reports no success.
bool fetchPage(const QString& url, const QString& heading, QString* page)
{
    QT_EXT::HttpDownloadDlg dialog;
    dialog.setHeading(heading);
    dialog.setShowErrors(false);
    dialog.setGetUrl(url);
    // The page is written only after Accepted, so a caller's string stays as it was when the fetch
    // fails.
    if (dialog.exec(false) != QDialog::Accepted)
        return false;
    *page = dialog.result();
    return true;
}

QString serviceUrl(QString base, const QString& pathAndQuery)
{
    // The paths passed in start with a slash, so trailing ones are dropped here: "host//" with
    // "/ip.shtml" gives "host/ip.shtml".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + pathAndQuery;
}

// What follows the marker (letter case ignored) up to the first of the end
// characters; empty when the page has no marker, as a changed page layout.
QString textAfter(const QString& page, const QString& marker, const QString& ends)
{
    if (!page.contains(marker, Qt::CaseInsensitive))
        return QString();
    QT_EXT::QtTextParse scan(page);
    scan.moveAfter(marker, true, false);
    return scan.readToAnyOf(ends);
}

// A scraped text goes into a request only when it is an IP address.
bool isIpAddress(const QString& text)
{
    // The temporary object is only a parser: the result of setAddress counts, and it takes IPv4
    // and IPv6 forms.
    return !text.isEmpty() && QHostAddress().setAddress(text);
}

} // namespace

BaseRadioAPI::LookupServices BaseRadioAPI::lookupServices()
{
    return g_lookupServices;
}

// Replaces all four values together; URLs are built anew for each request, so the next lookup uses
// them.
void BaseRadioAPI::setLookupServices(const LookupServices& services)
{
    g_lookupServices = services;
}

QString BaseRadioAPI::publicIpPageUrl()
{
    return serviceUrl(g_lookupServices.publicIpUrl, QStringLiteral("/ip.shtml"));
}

QString BaseRadioAPI::addressInPublicIpPage(const QString& page)
{
    const QString address = textAfter(page, QStringLiteral("var ip = '"), QStringLiteral("'")).left(kMaxAddressLength);
    return isIpAddress(address) ? address : QString();
}

QString BaseRadioAPI::ipLocationUrl(const QString& address)
{
    if (!isIpAddress(address))
        return QString();
    return serviceUrl(g_lookupServices.ipLocationUrl, QStringLiteral("/v2/ip_query.php?key="))
        + QT_EXT::percentEncode(g_lookupServices.ipLocationKey) + QStringLiteral("&ip=")
        + QT_EXT::percentEncode(address);
}

void BaseRadioAPI::lookupPublicIP(User& user)
{
    QString page;
    // A failed fetch or an unusable page clears the user's earlier address.
    user.ipAddress = fetchPage(publicIpPageUrl(), QString(), &page) ? addressInPublicIpPage(page) : QString();
    // The location service may know nothing of the address: it stays.
    IPLocation location;
    // With an empty address this returns without a request, and country and city are then set from
    // the untouched IPLocation.
    lookupIpLocation(user.ipAddress, location);
    user.country = location.CountryName;
    user.city = location.City;
}

void BaseRadioAPI::lookupIpLocation(const QString& address, IPLocation& location)
{
    const QString url = ipLocationUrl(address);
    if (url.isEmpty())
        return;
    QString reply;
    if (fetchPage(url, QString(), &reply))
        location.parse(reply);
}

void BaseRadioAPI::lookupDomainLocation(const QString& hostOrUrl, IPLocation& location)
{
    QString text = hostOrUrl;
    // QUrl would read a bare host name as a path and return an empty host.
    if (!text.contains(QLatin1Char(':')))
        text.prepend(QStringLiteral("http://"));
    // The encoded form turns an international name into its ASCII form for the query.
    const QString host = QUrl(text).host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return;
    const QString heading = tr("Looking up {0}...").replace(QStringLiteral("{0}"), host);
    // Lives until the return, so it spans both fetches.
    const QT_EXT::WaitCursor waiting;
    QString page;
    if (!fetchPage(serviceUrl(g_lookupServices.domainIpUrl, QStringLiteral("/ip.php?domain=")) + QT_EXT::percentEncode(host), heading,
                   &page))
        return;
    // Without the marker the text is empty, and location keeps what the caller put in it.
    lookupIpLocation(textAfter(page, QStringLiteral("target=\"_self\" title=\""), QStringLiteral(" \t")), location);
}

} // namespace BASS
