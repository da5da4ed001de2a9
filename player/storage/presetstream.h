#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;
class StationStream;

// The id of a text: the 101-multiplier hash of the text in lower case as
// upper-case hex without leading zeros ("0" for an empty text), so that
// letter case does not change it. Station ids and the ids of streams the
// user adds are made this way.
QString makeStationId(const QString& text);
// "yes" or "no": every boolean XML attribute of the station lists.
QString boolText(bool value);

// One stream of a station as the user keeps it: the address played, the
// address the directory lists, bitrate, type name, and the custom tag, a
// JSON object of three parts kept in step with the part fields. Copied
// field by field.
class PresetStream
{
public:
    PresetStream() = default;

    bool operator==(const PresetStream& other) const;
    bool operator!=(const PresetStream& other) const { return !(*this == other); }
    void clear();

    QString streamId() const { return m_streamId; }
    void setStreamId(const QString& id) { m_streamId = id; }
    // A stream with a url and no id gets makeStationId of the url.
    void ensureStreamId();
    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    QString listenUrl() const { return m_listenUrl; }
    void setListenUrl(const QString& url) { m_listenUrl = url; }
    // "Website" for the type "MP4", else the url.
    QString urlText() const;
    // The type as the lists show it: "Website" for "MP4".
    QString streamTypeText() const;

    // Kilobits per second as decimal text, empty when not known.
    QString bitrate() const { return m_bitrate; }
    void setBitrate(const QString& bitrate) { m_bitrate = bitrate; }
    // 0 when the text is no number.
    int bitrateValue() const;
    void setBitrateValue(int kbps);

    // A name of the radio library's stream types, "Unknown" or empty.
    QString streamType() const { return m_streamType; }
    void setStreamType(const QString& type) { m_streamType = type; }
    int streamTypeCode() const;
    void setStreamTypeCode(int code);
    // No bitrate, or no known type name.
    bool isTypeUnknown() const;

    bool hasMetadata() const { return m_metadata; }
    void setMetadata(bool on) { m_metadata = on; }
    bool usesLastUrl() const { return m_lastUrl; }
    void setLastUrl(bool on) { m_lastUrl = on; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool on) { m_current = on; }
    bool isUserDefined() const { return m_userDefined; }
    void setUserDefined(bool on);

    QString customTag() const { return m_customTag; }
    // A JSON object sets the parts it names; any other text is kept as it
    // is, parts unchanged, until the tag is next rebuilt.
    void setCustomTag(const QString& tag);
    QString customMetaDataTag() const { return m_customMetaDataTag; }
    // The storage form of the three parts.
    QString customTagJson() const;
    void parseCustomTag(const QString& tag);

    // An empty url takes nothing but the cleared record.
    void fromStationStream(const StationStream& stream, bool current);

    // Rebuilds the custom tag before writing it.
    void writeXml(QXmlStreamWriter& writer);
    void readXml(const QXmlStreamReader& reader);

private:
    QString m_streamId;
    QString m_url;
    QString m_listenUrl;
    QString m_bitrate;
    QString m_streamType;
    QString m_customTag;
    bool m_metadata = false;
    bool m_lastUrl = false;
    bool m_current = false;
    bool m_userDefined = false;
    QString m_userDefinedTags;
    QString m_customMetaDataTag;
};
