#include "bassqt/stationstream.h"

#include "bassqt/station.h"
#include "qtextlib/stringhash.h"

#include <QHash>

namespace {

// Bitrates from here on are shown as not known.
const int kBitrateTextLimit = 32787;

// The texts of the bitrates most streams use, made once: a list of
// thousands of streams keeps one buffer for each instead of one per stream.
const QHash<int, QString>& commonBitrateTexts()
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> made;
        for (const int bitrate : {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320})
            made.insert(bitrate, QString::number(bitrate));
        return made;
    }();
    return texts;
}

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
    const auto common = commonBitrateTexts().constFind(m_bitrate);
    return common == commonBitrateTexts().constEnd() ? QString::number(m_bitrate) : common.value();
}
