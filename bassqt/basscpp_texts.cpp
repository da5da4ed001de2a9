// What the windows show about the channel: station and stream names, the
// format, bitrate, sample rate and mode, and the figures behind them.

#include "bassqt/basscpp.h"

namespace BASS {

namespace {

const int kHighestHeaderBitrate = 1024;
const int kBitsPerSecondFrom = 1000;

} // namespace

// The server's figure first, the station record's when the server's is
// missing or implausible; a figure in bits per second becomes kbps.
int CBass::GetBitrate()
{
    int bitrate = m_headerValues.BitrateValue();
    if (bitrate <= 0 || bitrate > kHighestHeaderBitrate)
        bitrate = m_station.GetStream().GetBitrate();
    if (bitrate > kBitsPerSecondFrom)
        bitrate /= 1000;
    return bitrate;
}

QString CBass::GetBitrateText()
{
    return QStringLiteral("%1 kbps").arg(qMax(GetBitrate(), 0));
}

QString CBass::GetBitrateLabel()
{
    return GetBitrateText();
}

QString CBass::GetStreamTypeName()
{
    const QString name = GetChannelInfo().TypeName();
    return name.isEmpty() ? m_station.GetStream().GetTypeName(QString()) : name;
}

int CBass::GetStreamType()
{
    const QString name = GetChannelInfo().TypeName();
    return name.isEmpty() ? m_station.GetStream().GetType() : Station::StreamTypeFromString(name);
}

QString CBass::GetStationName(int maxLength)
{
    QString name = m_station.GetName(false);
    if (name.isEmpty())
        name = GetStreamName();
    if (maxLength > 0)
        name.truncate(maxLength);
    return name;
}

QString CBass::GetStreamName()
{
    for (const QString& name : {m_headerValues.GetTitle(), m_headerValues.GetName(), m_headerValues.GetAuthor()}) {
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString CBass::GetChannelDescription()
{
    const ChannelInfo& info = GetChannelInfo();
    return QStringList {GetBitrateLabel(), info.ModeText(), info.FrequencyText(), info.TypeName()}.join(
        QStringLiteral(", "));
}

QString CBass::GetChannelShortDescription()
{
    const ChannelInfo& info = GetChannelInfo();
    return QStringList {GetBitrateLabel(), info.ModeText(), info.TypeName()}.join(QStringLiteral(", "));
}

// Average kbps over the channel's length; a channel of no length has none.
int CBass::BytesToBitrate(quint64 bytes)
{
    if (bytes == 0)
        return 0;
    const double seconds = ChannelBytes2Seconds(ChannelGetLength(BASS_POS_BYTE));
    if (seconds <= 0.0)
        return 0;
    return int(double(bytes) / (125.0 * seconds) + 0.5);
}

int CBass::FileBytesToBitrate(quint64 bytes)
{
    return BytesToBitrate(bytes);
}

int CBass::FileBytesToSeconds(quint64 bytes)
{
    if (!Check(IsLocalFile(), "IsLocalFile()", "FileBytesToSeconds") || bytes == 0)
        return 0;
    return int(ChannelBytes2Seconds(bytes));
}

int CBass::GetFileLengthSeconds()
{
    if (!Check(IsLocalFile(), "IsLocalFile()", "GetFileLengthSeconds"))
        return 0;
    return FileBytesToSeconds(ChannelGetLength(BASS_POS_BYTE));
}

int CBass::GetBytesPerMillisecond()
{
    ChannelInfo info;
    ChannelGetInfo(&info);
    if (info.IsWMA())
        return 0;
    return int(ChannelSeconds2Bytes(0.001f));
}

void CBass::SetURL(const QString& url)
{
    m_station.EditStream().SetURL(url);
}

} // namespace BASS
