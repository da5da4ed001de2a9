#pragma once

#include "platform/audiolib/bass.h"

#include <QMap>
#include <QString>
#include <mutex>

namespace AudioLib {

// The codec plug-ins the program loads by name ("basswma.dll",
// "bass_aac.dll", "bassflac.dll", also as lib*.so): each adds its format
// family to the core creators. Names of other plug-ins do not load.
// Guarded by m_mutex.
class PluginRegistry
{
public:
    // 0 or the error code.
    int load(const QString& file, HPLUGIN handle);
    bool free(HPLUGIN handle); // 0 frees all
    unsigned families() const;
    // The plug-in that brought `family`, 0 for the core's own.
    HPLUGIN pluginFor(unsigned family) const;
    const BASS_PLUGININFO* info(HPLUGIN handle) const;

private:
    static unsigned familiesOf(const QString& file);

    mutable std::mutex m_mutex;
    QMap<HPLUGIN, unsigned> m_loaded;
};

} // namespace AudioLib
