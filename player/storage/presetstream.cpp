/*
 * Holds one stream's fields, moves them to and from XML attributes, and keeps the custom tag in
 * step with its three parts. Data comes in through fromStationStream, readXml or the setters and
 * leaves through writeXml. The tag works both ways: parseCustomTag fills the parts from JSON,
 * customTagJson builds JSON from the parts, and writeXml uses the second. For a stream without an
 * id, ensureStreamId hashes one from the url.
 */
#include "player/storage/presetstream.h"

#include "bassqt/station.h"
#include "bassqt/stationstream.h"
#include "qtextlib/json.h"
#include "qtextlib/stringhash.h"

#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kStreamYes = QStringLiteral("yes");
const QString kUserDefinedStream = QStringLiteral("UserDefinedStream");
const QString kUserDefinedTags = QStringLiteral("UserDefinedTags");
const QString kCustomMetaDataTag = QStringLiteral("CustomMetaDataTag");

QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QString makeStationId(const QString& text)
{
    // number() gives hex digits in lower case, hence toUpper: a hash of 2748 becomes "ABC". Ids
    // are compared as text, so changing either case step would stop new ids from matching saved
    // ones.
    return QString::number(stringHash101(text.toLower()), 16).toUpper();
}

QString boolText(bool value)
{
    return value ? kStreamYes : QStringLiteral("no");
}

bool PresetStream::operator==(const PresetStream& other) const
{
    // The tag is compared as text beside its parts, so streams with equal parts can still differ
    // while one tag has not been rebuilt. A field added to the class must be added here too.
    return m_streamId == other.m_streamId && m_url == other.m_url && m_listenUrl == other.m_listenUrl
           && m_bitrate == other.m_bitrate && m_streamType == other.m_streamType && m_customTag == other.m_customTag
           && m_metadata == other.m_metadata && m_lastUrl == other.m_lastUrl && m_current == other.m_current
           && m_userDefined == other.m_userDefined && m_userDefinedTags == other.m_userDefinedTags
           && m_customMetaDataTag == other.m_customMetaDataTag;
}

void PresetStream::clear()
{
    *this = PresetStream();
}

void PresetStream::ensureStreamId()
{
    // An id already present stays, even if setUrl has changed the url since.
    if (m_streamId.isEmpty() && !m_url.isEmpty())
        m_streamId = makeStationId(m_url);
}

namespace {
const QLatin1String kWebsiteTypeName("MP4");
const QString kWebsiteText = QStringLiteral("Website");
} // namespace

QString PresetStream::urlText() const
{
    return m_streamType == kWebsiteTypeName ? kWebsiteText : m_url;
}

QString PresetStream::streamTypeText() const
{
    return m_streamType == kWebsiteTypeName ? kWebsiteText : m_streamType;
}

int PresetStream::bitrateValue() const
{
    // toInt needs the whole text to be a number: "128" gives 128, "128k" gives 0.
    return m_bitrate.toInt();
}

void PresetStream::setBitrateValue(int kbps)
{
    m_bitrate = QString::number(kbps);
}

int PresetStream::streamTypeCode() const
{
    return BASS::Station::StreamTypeFromString(m_streamType);
}

void PresetStream::setStreamTypeCode(int code)
{
    m_streamType = BASS::Station::StreamTypeToString(code);
}

bool PresetStream::isTypeUnknown() const
{
    // A bitrate of "0", as setBitrateValue(0) stores it, is not empty and so counts as known.
    return m_bitrate.isEmpty() || m_streamType.isEmpty() || m_streamType == QLatin1String("Unknown");
}

void PresetStream::setUserDefined(bool on)
{
    // The flag is set first because customTagJson reads it; a tag text that was kept unparsed is
    // replaced here.
    m_userDefined = on;
    m_customTag = customTagJson();
}

void PresetStream::setCustomTag(const QString& tag)
{
    m_customTag = tag;
    parseCustomTag(tag);
}

// Parts that were never set are written as empty texts, not as null.
QString PresetStream::customTagJson() const
{
    return QT_EXT::serializeJson(QVariantMap{{kUserDefinedStream, m_userDefined},
                                             {kUserDefinedTags, nonNull(m_userDefinedTags)},
                                             {kCustomMetaDataTag, nonNull(m_customMetaDataTag)}});
}

void PresetStream::parseCustomTag(const QString& tag)
{
    // Text that is no JSON object gives an empty map and touches no part. The contains checks
    // protect parts the tag does not name: {"UserDefinedStream":true} sets the flag and leaves
    // both texts.
    const QVariantMap parts = QT_EXT::parseJson(tag).toMap();
    if (parts.contains(kUserDefinedStream))
        m_userDefined = parts.value(kUserDefinedStream).toBool();
    if (parts.contains(kUserDefinedTags))
        m_userDefinedTags = parts.value(kUserDefinedTags).toString();
    if (parts.contains(kCustomMetaDataTag))
        m_customMetaDataTag = parts.value(kCustomMetaDataTag).toString();
}

void PresetStream::fromStationStream(const StationStream& stream, bool current)
{
    // Clearing first keeps nothing of an earlier stream. With an empty url the record also ends
    // without the current flag, whatever the argument says.
    clear();
    m_url = stream.GetURL();
    if (m_url.isEmpty())
        return;
    m_listenUrl = stream.GetListenURL();
    m_bitrate = stream.GetBitrateText();
    m_streamType = stream.GetTypeName();
    m_metadata = stream.HasMetadata();
    m_lastUrl = stream.GetPlaylistOption();
    m_streamId = stream.GetStreamID();
    m_current = current;
    m_customTag = stream.GetCustomTag();
    ensureStreamId();
}

void PresetStream::writeXml(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("Stream"));
    writer.writeAttribute(QStringLiteral("stream_id"), m_streamId);
    writer.writeAttribute(QStringLiteral("url"), m_url);
    writer.writeAttribute(QStringLiteral("listen_url"), m_listenUrl);
    writer.writeAttribute(QStringLiteral("metadata"), boolText(m_metadata));
    writer.writeAttribute(QStringLiteral("bitrate"), m_bitrate);
    writer.writeAttribute(QStringLiteral("streamType"), m_streamType);
    writer.writeAttribute(QStringLiteral("lastUrl"), boolText(m_lastUrl));
    writer.writeAttribute(QStringLiteral("current"), boolText(m_current));
    // Stored back as well, so object and file hold the same text; this is why the method is not
    // const.
    m_customTag = customTagJson();
    writer.writeAttribute(QStringLiteral("custom_tag"), m_customTag);
    writer.writeEndElement();
}

// The reader must stand on the start element. Absent attributes leave their fields as they were,
// since nothing is cleared here, and unknown ones are skipped. Booleans are true for exactly
// "yes"; "Yes" or "true" read as false.
void PresetStream::readXml(const QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringRef name = attribute.name();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("stream_id"))
            m_streamId = value;
        else if (name == QLatin1String("url"))
            m_url = value;
        else if (name == QLatin1String("listen_url"))
            m_listenUrl = value;
        else if (name == QLatin1String("bitrate"))
            m_bitrate = value;
        else if (name == QLatin1String("streamType"))
            m_streamType = value;
        else if (name == QLatin1String("metadata"))
            m_metadata = value == kStreamYes;
        else if (name == QLatin1String("lastUrl"))
            m_lastUrl = value == kStreamYes;
        else if (name == QLatin1String("current"))
            m_current = value == kStreamYes;
        else if (name == QLatin1String("custom_tag"))
            setCustomTag(value);
    }
}
