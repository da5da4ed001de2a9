#pragma once

#include "player/storage/preset.h"

#include <QString>

// The record behind a row of the station lists. A row of one of the
// user's stations holds that station, shared with every other holder, and
// answers from it; other rows answer from their own copies of a few texts.
// GUI thread only.
class TreeStationItem
{
public:
    const Preset::PresetPtr& station() const { return m_station; }
    void setStation(const Preset::PresetPtr& station) { m_station = station; }

    // A null text without a station.
    QString stationId() const;
    QString name() const;
    void setName(const QString& name) { m_name = name; }
    QString country() const;
    void setCountry(const QString& country) { m_country = country; }
    QString countryState() const;
    void setCountryState(const QString& state) { m_countryState = state; }
    QString genre() const;
    void setGenre(const QString& genre) { m_genre = genre; }
    // Empty without a station: rows keep no tags of their own.
    QString tags() const;
    QString comment() const;
    void setComment(const QString& comment) { m_comment = comment; }
    QString website() const;
    void setWebsite(const QString& website) { m_website = website; }
    // The station's logo location, without the search of the Logos folder.
    QString logo() const;
    void setLogo(const QString& logo) { m_logo = logo; }
    QString customTag() const;
    void setCustomTag(const QString& tag) { m_customTag = tag; }
    // The station's current stream, or the one the stream index selects
    // when it lies inside the list; cut before the first "|".
    QString url() const;
    void setUrl(const QString& url) { m_url = url; }
    void setStreamIndex(int index) { m_streamIndex = index; }
    // The station's current stream's listen address; without a station the
    // row's own url, uncut.
    QString listenUrl() const;
    QString bitrateText() const;
    bool isFavorite() const;
    // Without a station: the Live365 entries, which carry a broadcaster.
    bool isExternal() const;
    QString broadcaster() const { return m_broadcaster; }
    void setBroadcaster(const QString& broadcaster) { m_broadcaster = broadcaster; }
    bool hasMetadata() const;
    bool usesLastUrl() const;
    // The stream type code of the row's stream.
    int streamType() const { return m_streamType; }
    void setStreamType(int type) { m_streamType = type; }

private:
    qint32 m_streamIndex = 0;
    QString m_broadcaster;
    QString m_name;
    QString m_country;
    QString m_countryState;
    QString m_customTag;
    QString m_genre;
    QString m_comment;
    QString m_logo;
    QString m_url;
    QString m_website;
    Preset::PresetPtr m_station;
    qint32 m_streamType = 0;
};
