#pragma once

#include "player/storage/preset.h"
#include "player/storage/presetstream.h"
#include "tests/support/temphome.h"

#include <QList>
#include <QMetaType>
#include <QDir>
#include <QString>

#include <memory>
#include <vector>

// Station records made by hand for the model-based lists, and the list of
// pointers the lists show; the records live as long as the fixture.
namespace PresetListTesting {

// The settings of a build tree are shared by every test program running
// from it, and kept from run to run: a test that changes settings keeps
// its own, in its temporary home. Call before the first settings use.
inline void useOwnProgramFolder()
{
    TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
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
