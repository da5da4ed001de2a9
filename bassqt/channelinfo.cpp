/*
 * Turns a channel's numeric type, flags and counts into display texts and a recording extension.
 * Type names come from an exact match in one table, flag words from testing each bit in another.
 * The inherited struct holds the data; the constructor and Clear zero it, and the other methods
 * only read it.
 */
#include "bassqt/channelinfo.h"

namespace BASS {

namespace {

struct TypeNameRow
{
    DWORD type;
    const char* name;
};

// Matched by whole value, so a type needs its own row; related ones, such as 0x10300 and 0x10301,
// may share a name.
const TypeNameRow kTypeNames[] = {
    {1, "Sample channel"},
    {2, "Recording Channel"},
    {0x100, "MO3 Format"},
    {0x10000, "User sample stream"},
    {0x10002, "OGG"},
    {0x10003, "MP1"},
    {0x10004, "MP3"},
    {0x10005, "MP3"},
    {0x10006, "Audio IFF"},
    {0x10300, "WMA"},
    {0x10301, "WMA"},
    {0x10900, "FLAC"},
    {0x10901, "FLAC Ogg"},
    {0x10b00, "AAC"},
    {0x10b01, "MP4"},
    {0x20000, "Generic MOD Format Music"},
    {0x20001, "MultiTracker Format Music"},
    {0x20002, "ScreamTracker 3 Format Music"},
    {0x20003, "FastTracker 2 Format Music"},
    {0x20004, "Impulse Tracker Format Music"},
    {0x40000, "WAVE"},
    {0x50001, "PCM WAVE"},
    {0x50003, "PCM WAVE(float)"},
};

struct FlagWordRow
{
    DWORD bit;
    const char* word;
};

// In the order the words are written. The distance word has no blank of its own.
const FlagWordRow kFlagWords[] = {
    {0x1, "8-bit "},
    {0x100, "32-bit floating-point "},
    {0x4, "Looped "},
    {0x8, "3D Functionality Enabled "},
    {0x10, "NOT using hardware mixing "},
    {0x40, "DX7 voice allocation and management features "},
    {0x20, "Muted when at (or beyond) its max distance"},
    {0x80, "DX8 effect implementation enabled "},
    {0x80000, "Download rate is restricted "},
    {0x100000, "Streamed in small blocks "},
    {0x200000, "decoding channel "},
};

} // namespace

// Value-initialising the plain base struct zeroes its fields, which IsEmpty relies on.
ChannelInfo::ChannelInfo()
    : BASS_CHANNELINFO()
{
}

void ChannelInfo::Clear()
{
    *this = ChannelInfo();
}

QString ChannelInfo::FrequencyText() const
{
    return QStringLiteral("%1 Hz").arg(freq);
}

QString ChannelInfo::ModeText() const
{
    return chans == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono");
}

QString ChannelInfo::TypeName() const
{
    for (const TypeNameRow& row : kTypeNames) {
        if (row.type == ctype)
            return QLatin1String(row.name);
    }
    return QString();
}

// Appends words in table order, not bit order: 0x104 gives "32-bit floating-point Looped " with
// the trailing blank kept. Bits without a row are skipped.
QString ChannelInfo::FlagsText(DWORD flags)
{
    QString text;
    for (const FlagWordRow& row : kFlagWords) {
        if (flags & row.bit)
            text += QLatin1String(row.word);
    }
    return text;
}

QString ChannelInfo::RecordingExtension() const
{
    if (IsMP3())
        return QStringLiteral("mp3");
    if (IsWMA())
        return QStringLiteral("wma");
    if (IsAAC())
        return QStringLiteral("aac");
    if (IsOgg())
        return QStringLiteral("ogg");
    if (IsFLAC())
        return QStringLiteral("flac");
    // Any other type, such as WAVE or a module, falls back to mp3.
    return QStringLiteral("mp3");
}

} // namespace BASS
