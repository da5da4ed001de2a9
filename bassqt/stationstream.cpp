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
    SetBitrateText(QStringRef(&text));
}

void StationStream::SetBitrateText(const QStringRef& text)
{
    // The number before the first blank ("128 kbps"); no list of sections is made.
    m_bitrate = text.left(text.indexOf(QLatin1Char(' '))).toInt();
}

QString StationStream::GetBitrateText() const
{
    if (m_bitrate == 0 || m_bitrate >= kBitrateTextLimit)
        return QString();
    return QString::number(m_bitrate);
}
