#include "bassqt/stationstream.h"

#include "bassqt/station.h"
#include "qtextlib/stringhash.h"

namespace {

// Bitrates from here on are shown as not known.
const int kBitrateTextLimit = 32787;

} // namespace

void StationStream::Clear()
{
    *this = StationStream();
}

void StationStream::SetTypeFromString(const QString& text)
{
    const int type = BASS::Station::StreamTypeFromString(text);
    if (type != 0)
        m_type = type;
}

QString StationStream::GetTypeName(const QString& fallback) const
{
    return BASS::Station::StreamTypeToString(m_type, fallback);
}

void StationStream::GenerateStreamID()
{
    if (!m_url.isEmpty())
        m_streamId = QString::number(asciiStringHash101(m_url), 16);
}

void StationStream::SetBitrateText(const QString& text)
{
    m_bitrate = text.section(QLatin1Char(' '), 0, 0).toInt();
}

QString StationStream::GetBitrateText() const
{
    if (m_bitrate == 0 || m_bitrate >= kBitrateTextLimit)
        return QString();
    return QString::number(m_bitrate);
}
