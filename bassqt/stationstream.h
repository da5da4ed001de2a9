#pragma once

#include <QString>
#include <QStringRef>

// One stream of a station: the address that is played, the address the
// directory lists, its format and bitrate. A plain value, copied field by
// field.
class StationStream
{
public:
    StationStream() = default;

    void Clear();

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    // An unknown name keeps the type as it is.
    void SetTypeFromString(const QString& text);
    // The type's name; a code without one gives the fallback, else "Unknown".
    QString GetTypeName(const QString& fallback = QString()) const;

    QString GetURL() const { return m_url; }
    void SetURL(const QString& url) { m_url = url; }
    bool IsURLEmpty() const { return m_url.isEmpty(); }
    QString GetListenURL() const { return m_listenUrl; }
    void SetListenURL(const QString& url) { m_listenUrl = url; }
    QString GetCustomTag() const { return m_customTag; }
    void SetCustomTag(const QString& tag) { m_customTag = tag; }

    QString GetStreamID() const { return m_streamId; }
    void SetStreamID(const QString& id) { m_streamId = id; }
    // The id becomes the lower-case hex asciiStringHash101 of the URL; an
    // empty URL leaves the id as it is.
    void GenerateStreamID();

    bool HasMetadata() const { return m_hasMetadata; }
    void SetMetadata(bool on) { m_hasMetadata = on; }
    bool GetPlaylistOption() const { return m_playlistOption; }
    void SetPlaylistOption(bool on) { m_playlistOption = on; }

    int GetBitrate() const { return m_bitrate; }
    void SetBitrate(int kbps) { m_bitrate = kbps; }
    // "128 kbps" and "128" both give 128; what is no number gives 0.
    void SetBitrateText(const QString& text);
    void SetBitrateText(const QStringRef& text);
    // Empty for 0 and from 32787 on.
    QString GetBitrateText() const;

private:
    int m_type = 0;
    QString m_url;
    QString m_listenUrl;
    QString m_customTag;
    QString m_streamId;
    bool m_hasMetadata = false;
    bool m_playlistOption = false;
    qint32 m_bitrate = 0;
};
