/*
 * Answers questions about a list row from its station if it has one, else from the row's own texts
 * or a neutral value. While a station is set, it hides the texts the row's setters store, even
 * where the station's own text is empty. The source tests at the end share one path: sourceUrl
 * picks the address, from url or else listenUrl, and they examine that.
 */
#include "player/storage/treestationitem.h"

#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"

QString TreeStationItem::stationId() const
{
    return m_station ? m_station->stationId() : QString();
}

QString TreeStationItem::name() const
{
    return m_station ? m_station->stationName() : m_name;
}

QString TreeStationItem::country() const
{
    return m_station ? m_station->country() : m_country;
}

QString TreeStationItem::countryState() const
{
    return m_station ? m_station->countryState() : m_countryState;
}

QString TreeStationItem::genre() const
{
    return m_station ? m_station->genre() : m_genre;
}

QString TreeStationItem::tags() const
{
    return m_station ? m_station->tags() : QString();
}

QString TreeStationItem::comment() const
{
    return m_station ? m_station->comment() : m_comment;
}

QString TreeStationItem::website() const
{
    return m_station ? m_station->website() : m_website;
}

QString TreeStationItem::logo() const
{
    return m_station ? m_station->logoPath(false) : m_logo;
}

QString TreeStationItem::customTag() const
{
    return m_station ? m_station->stationCustomTag() : m_customTag;
}

QString TreeStationItem::url() const
{
    QString url = m_url;
    if (m_station) {
        const QList<Preset::StreamPtr>& streams = m_station->streams();
        // Index 0 stands for the current stream, not for the first in the list. With three
        // streams, 1 and 2 select by position, while 3 or a negative index falls back to the
        // current one.
        url = m_streamIndex > 0 && m_streamIndex < streams.size() ? streams.at(m_streamIndex)->url()
                                                                  : m_station->currentUrl();
    }
    // The cut applies to the row's own url as well; an address without a "|" comes back whole.
    return url.section(QLatin1Char('|'), 0, 0);
}

QString TreeStationItem::listenUrl() const
{
    return m_station ? m_station->currentListenUrl() : m_url;
}

QString TreeStationItem::bitrateText() const
{
    return m_station ? m_station->currentBitrate() : QString();
}

bool TreeStationItem::isFavorite() const
{
    return m_station && m_station->isFavorite();
}

bool TreeStationItem::isExternal() const
{
    return m_station ? m_station->isExternal() : !m_broadcaster.isEmpty();
}

bool TreeStationItem::hasMetadata() const
{
    return m_station && m_station->currentHasMetadata();
}

bool TreeStationItem::usesLastUrl() const
{
    return m_station && m_station->currentUsesLastUrl();
}

int TreeStationItem::bitrateValue() const
{
    const QString text = bitrateText();
    const int blank = text.indexOf(QLatin1Char(' '));
    // "128 kbps" has its blank at 3, so "128" is converted. Without a blank, or with one at the
    // very start, the whole text goes to toInt, which gives 0 for what is not a number.
    return (blank >= 1 ? text.left(blank) : text).toInt();
}

QDateTime TreeStationItem::dateAdded() const
{
    return m_station ? m_station->dateAdded() : QDateTime();
}

QDateTime TreeStationItem::lastPlayed() const
{
    return m_station ? m_station->lastPlayed() : QDateTime();
}

void TreeStationItem::setFavorite(bool on)
{
    if (m_station)
        m_station->setFavorite(on);
}

bool TreeStationItem::hasWebsite() const
{
    // Looks at the station alone: a website set on the row itself does not count.
    return m_station && !m_station->website().isEmpty();
}

bool TreeStationItem::isCommentEmpty() const
{
    return m_station && m_station->comment().isEmpty();
}

QString TreeStationItem::sourceUrl() const
{
    const QString address = url();
    // The test is on the cut address: a row without a station whose url is "|b" has an empty url()
    // and so yields "|b" from listenUrl.
    return address.isEmpty() ? listenUrl() : address;
}

bool TreeStationItem::sourceContains(const QString& marker) const
{
    return sourceUrl().contains(marker);
}

bool TreeStationItem::isLastFm() const
{
    return sourceContains(kLastFMScheme);
}

bool TreeStationItem::isLive365() const
{
    return sourceContains(kLive365Domain);
}

bool TreeStationItem::isShoutcast() const
{
    return AppSettings::instance().isShoutcastTuneInUrl(sourceUrl());
}
