#pragma once

#include "qtextlib/stringhelpers.h"

#include <QMetaType>
#include <QString>

namespace BASS {

// The fields of one stream title announcement. A plain value; the station
// pollers hand it around by value in their signals.
class CMetaData
{
public:
    CMetaData() = default;

    void Clear() { *this = CMetaData(); }
    // Two announcements are the same when they came from the same raw text.
    bool operator==(const CMetaData& other) const { return m_rawText == other.m_rawText; }
    bool operator!=(const CMetaData& other) const { return !(*this == other); }
    bool IsEmpty() const { return m_rawText.isEmpty(); }

    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = QT_EXT::withoutControlCharacters(title); }
    QString GetStreamUrl() const { return m_streamUrl; }
    void SetStreamUrl(const QString& url) { m_streamUrl = url; }
    bool IsStreamUrlEmpty() const { return m_streamUrl.isEmpty(); }
    QString GetCoverArtUrl() const { return m_coverArtUrl; }
    void SetCoverArtUrl(const QString& url) { m_coverArtUrl = url; }
    bool IsCoverArtUrlEmpty() const { return m_coverArtUrl.isEmpty(); }
    QString GetAlbum() const { return m_album; }
    void SetAlbum(const QString& album) { m_album = album; }
    bool IsAlbumEmpty() const { return m_album.isEmpty(); }
    // The announcement exactly as it came.
    QString GetRawText() const { return m_rawText; }
    void SetRawText(const QString& text) { m_rawText = text; }
    // Seconds, 0 when unknown.
    int GetDuration() const { return m_duration; }
    void SetDuration(int seconds) { m_duration = seconds; }

private:
    QString m_title;
    QString m_streamUrl;
    QString m_coverArtUrl;
    QString m_album;
    QString m_rawText;
    int m_duration = 0;
};

} // namespace BASS

Q_DECLARE_METATYPE(BASS::CMetaData)
