#pragma once

#include "player/storage/preset.h"
#include "player/storage/presetstream.h"
#include "qtextlib/settings.h"

#include <QList>
#include <QMetaType>
#include <QSettings>
#include <QString>

#include <memory>
#include <vector>

// Station records made by hand for the model-based lists, and the list of
// pointers the lists show; the records live as long as the fixture.
namespace PresetListTesting {

// The settings file of a build tree outlives the test run: a list starts
// without the header and sort an earlier run saved under its name.
inline void forgetSavedLayout(const QString& listName)
{
    QSettings settings(QT_EXT::Settings::iniFile(), QSettings::IniFormat);
    for (const QString& key : {listName, listName + QStringLiteral("_SortColumn"), listName + QStringLiteral("_SortOrder")})
        settings.remove(key);
}

struct StreamSpec
{
    int bitrate = 128;
    int type = 1;
    QString url;
};

class PresetList
{
public:
    Preset* add(const QString& id, const QString& name, const QString& genre = QString(),
                const QString& country = QString(), int bitrate = 128)
    {
        auto preset = std::make_unique<Preset>();
        preset->setStationId(id);
        preset->setStationName(name);
        preset->setGenre(genre);
        preset->setCountry(country);
        addStream(preset.get(), {bitrate, 1, QStringLiteral("http://127.0.0.1:9/") + id});
        m_records.push_back(std::move(preset));
        stations << m_records.back().get();
        return m_records.back().get();
    }

    static void addStream(Preset* preset, const StreamSpec& spec)
    {
        auto stream = Preset::StreamPtr::create();
        stream->setUrl(spec.url);
        stream->setStreamId(spec.url);
        stream->setBitrateValue(spec.bitrate);
        stream->setStreamTypeCode(spec.type);
        preset->addStream(stream, preset->streamCount() == 0);
    }

    QStringList names() const
    {
        QStringList result;
        for (const Preset* preset : stations)
            result << preset->stationName();
        return result;
    }

    QList<Preset*> stations;

private:
    std::vector<std::unique_ptr<Preset>> m_records;
};

} // namespace PresetListTesting

// Signal spies read the lists' record arguments.
Q_DECLARE_METATYPE(Preset*)
