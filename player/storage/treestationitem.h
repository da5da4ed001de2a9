#pragma once

#include "player/storage/preset.h"
#include "player/storage/treeitem.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

class QTreeWidgetItem;

// The record behind a row of the station lists. A row of one of the
// user's stations holds that station, shared with every other holder, and
// answers from it; other rows answer from their own copies of a few texts.
// Besides, it keeps the list's bookkeeping of the row: listen state, stream
// type, and the child nodes of a node by stream type and by name (the
// items belong to the tree). GUI thread only.
class TreeStationItem : public TreeItem
{
public:
    // The kinds of rows the station lists make.
    enum Kind { PagingRow = 1, StationRow = 2, GenreNode = 4, CountryNode = 5, StreamTypeNode = 8 };

    explicit TreeStationItem(int type = StationRow)
        : TreeItem(type)
    {
    }

    const Preset::PresetPtr& station() const { return m_station; }
    Preset::PresetPtr sharedStation() const { return m_station; }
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
    // The leading number of the bit rate text; 0 without one.
    int bitrateValue() const;
    // Invalid without a station.
    QDateTime dateAdded() const;
    QDateTime lastPlayed() const;
    bool isFavorite() const;
    // Nothing without a station.
    void setFavorite(bool on);
    bool hasWebsite() const;
    // False without a station.
    bool isCommentEmpty() const;
    // Without a station: the Live365 entries, which carry a broadcaster.
    bool isExternal() const;
    QString broadcaster() const { return m_broadcaster; }
    void setBroadcaster(const QString& broadcaster) { m_broadcaster = broadcaster; }
    bool hasMetadata() const;
    bool usesLastUrl() const;
    // The stream type code of the row's stream.
    int streamType() const { return m_streamType; }
    void setStreamType(int type) { m_streamType = type; }

    // Where the row's address (url, else listen url) comes from.
    bool isLastFm() const;
    bool isLive365() const;
    bool isShoutcast() const;

    bool nodeFlag() const { return m_nodeFlag; }
    void setNodeFlag(bool on) { m_nodeFlag = on; }
    QTreeWidgetItem* treeItem() const { return m_treeItem; }
    void setTreeItem(QTreeWidgetItem* item) { m_treeItem = item; }
    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    // A Last.fm playlist number, as an unsigned 64-bit number.
    QVariant payload() const { return m_payload; }
    void setPayload(const QVariant& payload) { m_payload = payload; }
    bool hasPayload() const { return !m_payload.isNull(); }
    // The status code the list last gave the row: 0 idle, else a stream
    // status (1 playing, 2 stalled, 3 connecting, 4 connected, 8 failed).
    int listenState() const { return m_listenState; }
    void setListenState(int state) { m_listenState = state; }
    bool isListening() const { return m_listenState == 1 || m_listenState == 2 || m_listenState == 4; }

    QMap<int, QTreeWidgetItem*>& typeNodes() { return m_typeNodes; }
    QMap<QString, QTreeWidgetItem*>& categoryNodes() { return m_categoryNodes; }

private:
    // The address the station's source is read from: the URL, else the
    // listen URL.
    QString sourceUrl() const;
    bool sourceContains(const QString& marker) const;

    qint32 m_streamIndex = 0;
    bool m_nodeFlag = false;
    QTreeWidgetItem* m_treeItem = nullptr;
    QString m_key;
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
    QVariant m_payload;
    Preset::PresetPtr m_station;
    QMap<int, QTreeWidgetItem*> m_typeNodes;
    QMap<QString, QTreeWidgetItem*> m_categoryNodes;
    qint32 m_listenState = 0;
    qint32 m_streamType = 0;
};
