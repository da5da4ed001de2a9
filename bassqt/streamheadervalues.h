#pragma once

#include "qtextlib/stringhelpers.h"

#include <QString>

namespace BASS {

// What a stream server says about its station in its reply header, as
// texts. A plain value.
class StreamHeaderValues
{
public:
    StreamHeaderValues() = default;

    void Clear() { *this = StreamHeaderValues(); }
    bool IsEmpty() const { return m_headerText.isEmpty(); }
    // The bitrate text as a decimal number, 0 when it is none.
    int BitrateValue() const { return m_bitrate.toInt(); }
    // "%1 kbps", empty without a bitrate text.
    QString BitrateText() const;

    // The raw header, or the lines of the last header list read.
    QString GetHeaderText() const { return m_headerText; }
    void SetHeaderText(const QString& text) { m_headerText = text; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = QT_EXT::withoutControlCharacters(name); }
    QString GetUrl() const { return m_url; }
    void SetUrl(const QString& url) { m_url = url; }
    QString GetGenre() const { return m_genre; }
    void SetGenre(const QString& genre) { m_genre = genre; }
    // kbps.
    QString GetBitrate() const { return m_bitrate; }
    void SetBitrate(const QString& kbps) { m_bitrate = kbps; }
    QString GetDuration() const { return m_duration; }
    void SetDuration(const QString& duration) { m_duration = duration; }
    QString GetAuthor() const { return m_author; }
    void SetAuthor(const QString& author) { m_author = author; }
    QString GetCopyright() const { return m_copyright; }
    void SetCopyright(const QString& copyright) { m_copyright = copyright; }
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = QT_EXT::withoutControlCharacters(title); }
    QString GetSeekable() const { return m_seekable; }
    void SetSeekable(const QString& value) { m_seekable = value; }
    QString GetStridable() const { return m_stridable; }
    void SetStridable(const QString& value) { m_stridable = value; }
    QString GetBroadcast() const { return m_broadcast; }
    void SetBroadcast(const QString& value) { m_broadcast = value; }
    QString GetTrusted() const { return m_trusted; }
    void SetTrusted(const QString& value) { m_trusted = value; }
    QString GetProtectedFlag() const { return m_protectedFlag; }
    void SetProtectedFlag(const QString& value) { m_protectedFlag = value; }

private:
    QString m_headerText;
    QString m_name;
    QString m_url;
    QString m_genre;
    QString m_bitrate;
    QString m_duration;
    QString m_author;
    QString m_copyright;
    QString m_title;
    QString m_seekable;
    QString m_stridable;
    QString m_broadcast;
    QString m_trusted;
    QString m_protectedFlag;
};

} // namespace BASS
