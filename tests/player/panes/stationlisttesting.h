/*
 * Puts station records into a tree list without a directory's reply. A StationSpec holds the plain
 * values, fill() turns it into a BASS::Station, and TestStationList::feed() emits that through the
 * list's own directory object. keep() instead places one of the user's stations in PresetCache.
 * topTexts() and sameIcon() read back what the list shows.
 */
#pragma once

#include "bassqt/station.h"
#include "player/panes/treebasestations.h"
#include "player/storage/presetcache.h"
#include "player/storage/presetstream.h"
#include "player/storage/treestationitem.h"

#include <QIcon>
#include <QMetaType>
#include <QImage>
#include <QStringList>

// Station lists fed by hand-made directory records.
namespace StationListTesting {

// A pane as the directory panes are: it adds its stations with a kind and
// starts its requests through requestStations.
class TestStationList : public TreeBaseStations
{
public:
    explicit TestStationList(int kind = -1)
        : m_kind(kind)
    {
        setObjectName(QStringLiteral("TreeBaseStations_4"));
        // By now m_kind is set and virtual calls reach this class's overrides, which isn't so
        // inside a base constructor.
        initList();
    }

    TreeStationItem* addStation(const BASS::Station* station) override { return addStationItem(station, m_kind); }
    void request(const QString& text, QTreeWidgetItem* node = nullptr)
    {
        requestStations(directory(), node, text, true);
    }
    // The station goes out by address, and feedStations() destroys its record after each round, so
    // a receiver must copy what it keeps.
    void feed(const BASS::Station& station) { emit directory()->signal_stationFound(&station); }
    // Opens the protected mimeData() to the tests.
    QMimeData* dragData(const QList<QTreeWidgetItem*>& rows) const { return mimeData(rows); }

private:
    int m_kind;
};

struct StationSpec
{
    // With a default for each argument this is also the default constructor, which the metatype
    // declaration needs.
    StationSpec(const QString& id = QString(), const QString& name = QString(), int type = 1,
                const QString& genre = QString(), const QString& country = QString(), const QString& state = QString(),
                int bitrate = 128, const QString& url = QString())
        : id(id), name(name), type(type), genre(genre), country(country), state(state), bitrate(bitrate), url(url)
    {
    }

    QString id;
    QString name;
    int type;
    QString genre;
    QString country;
    QString state;
    int bitrate;
    QString url;
};

} // namespace StationListTesting

// Has to stand at global scope, hence the namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(StationListTesting::StationSpec)

namespace StationListTesting {

inline void fill(BASS::Station& station, const StationSpec& spec)
{
    station.SetStationID(spec.id);
    station.SetName(spec.name);
    station.SetGenre(spec.genre);
    station.SetCountry(spec.country);
    station.SetCountryState(spec.state);
    // "Germany" and "Bavaria" give "Germany, Bavaria"; without a state the country stands alone,
    // with no comma.
    station.SetLocation(spec.state.isEmpty() ? spec.country : spec.country + QStringLiteral(", ") + spec.state);
    StationStream stream;
    stream.SetType(spec.type);
    stream.SetBitrate(spec.bitrate);
    stream.SetURL(spec.url.isEmpty() ? QStringLiteral("http://127.0.0.1:9/") + spec.id : spec.url);
    station.AddStream(stream, true);
}

// Counts from 1: two stations with prefix S get the ids S1 and S2 and the names "S 1" and "S 2".
inline void feedStations(TestStationList& list, int count, const QString& prefix = QStringLiteral("S"))
{
    for (int i = 1; i <= count; ++i) {
        BASS::Station station;
        fill(station, {prefix + QString::number(i), QStringLiteral("%1 %2").arg(prefix).arg(i)});
        list.feed(station);
    }
}

// One of the user's stations, kept in the cache under its id.
inline Preset::PresetPtr keep(const QString& id, const QString& name, const QStringList& bitrates,
                              const QStringList& types = {})
{
    auto preset = Preset::PresetPtr::create();
    preset->setStationId(id);
    preset->setStationName(name);
    for (int i = 0; i < bitrates.size(); ++i) {
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/%1/%2").arg(id).arg(i));
        stream.setBitrate(bitrates.at(i));
        // Types may be fewer than bitrates: two bitrates with the single type AAC make an AAC
        // stream and an MP3 one.
        stream.setStreamType(types.value(i, QStringLiteral("MP3")));
        preset->addStreamCopy(stream, i == 0);
    }
    PresetCache::insert(preset);
    return preset;
}

inline QStringList topTexts(const QTreeWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(0);
    return texts;
}

inline bool sameIcon(const QIcon& icon, const QString& path)
{
    // QIcon has no comparison of its own, so the drawn pixels are compared.
    return icon.pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
}

} // namespace StationListTesting
