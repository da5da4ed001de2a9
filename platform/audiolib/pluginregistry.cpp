/*
 * Maps a plug-in's file name to a set of format family bits and remembers that set under the
 * caller's handle. Nothing is opened here: load() judges by the name alone, and the queries search
 * the same map under the lock. Handle 0 stands for "none" in pluginFor() and for "all" in free(),
 * so a loaded plug-in needs another value.
 */
#include "platform/audiolib/pluginregistry.h"

#include "platform/audiolib/formatfamilies.h"

#include <QFileInfo>

namespace AudioLib {

namespace {

const BASS_PLUGINFORM kWmaForms[] = {{BASS_CTYPE_STREAM_WMA, "Windows Media Audio", "*.wma;*.wmv;*.asf"}};
const BASS_PLUGINFORM kAacForms[] = {{BASS_CTYPE_STREAM_AAC, "Advanced Audio Coding", "*.aac;*.adts"},
                                     {BASS_CTYPE_STREAM_MP4, "MPEG-4 Audio", "*.mp4;*.m4a;*.m4b"}};
const BASS_PLUGINFORM kFlacForms[] = {{BASS_CTYPE_STREAM_FLAC, "FLAC", "*.flac"},
                                      {BASS_CTYPE_STREAM_FLAC_OGG, "Ogg FLAC", "*.oga"}};
// The second field is the length of the format table and has to change with it.
const BASS_PLUGININFO kWmaInfo = {BASS_VERSION_WORD, 1, kWmaForms};
const BASS_PLUGININFO kAacInfo = {BASS_VERSION_WORD, 2, kAacForms};
const BASS_PLUGININFO kFlacInfo = {BASS_VERSION_WORD, 2, kFlacForms};

} // namespace

unsigned PluginRegistry::familiesOf(const QString& file)
{
    QString name = QFileInfo(file).fileName().toLower();
    // Cuts at the first dot, so "libbass_aac.so" becomes "libbass_aac" and then "bass_aac".
    // Without a dot indexOf() gives -1, and left(-1) keeps the whole name.
    name = name.left(name.indexOf('.'));
    if (name.startsWith("lib"))
        name = name.mid(3);
    if (name == "basswma")
        return FormatFamilies::Wma;
    if (name == "bass_aac")
        return FormatFamilies::Aac | FormatFamilies::Mp4;
    if (name == "bassflac")
        return FormatFamilies::Flac;
    return 0;
}

int PluginRegistry::load(const QString& file, HPLUGIN handle)
{
    const unsigned families = familiesOf(file);
    if (!families)
        return BASS_ERROR_FILEOPEN;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compares the family sets, not paths or handles: the same plug-in from another directory, or
    // with the "lib" prefix, is already loaded.
    for (unsigned loaded : m_loaded) {
        if (loaded == families)
            return BASS_ERROR_ALREADY;
    }
    m_loaded.insert(handle, families);
    return 0;
}

bool PluginRegistry::free(HPLUGIN handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (handle == 0) {
        m_loaded.clear();
        return true;
    }
    return m_loaded.remove(handle) > 0;
}

unsigned PluginRegistry::families() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned all = 0;
    for (unsigned families : m_loaded)
        all |= families;
    return all;
}

HPLUGIN PluginRegistry::pluginFor(unsigned family) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_loaded.constBegin(); it != m_loaded.constEnd(); ++it) {
        // A bit test, so asking for Mp4 alone finds the plug-in stored as Aac | Mp4.
        if (it.value() & family)
            return it.key();
    }
    return 0;
}

const BASS_PLUGININFO* PluginRegistry::info(HPLUGIN handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown handle yields 0 and falls to the default. The cases must equal the exact sets
    // familiesOf() returns; the tables are constants, so the pointer outlives the lock and a later
    // free().
    switch (m_loaded.value(handle)) {
    case FormatFamilies::Wma: return &kWmaInfo;
    case FormatFamilies::Aac | FormatFamilies::Mp4: return &kAacInfo;
    case FormatFamilies::Flac: return &kFlacInfo;
    default: return nullptr;
    }
}

} // namespace AudioLib
