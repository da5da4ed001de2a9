#pragma once

#include <QByteArray>
#include <QString>

// The cover a tag job names: a local picture file of at most 10 MB, or for
// Windows Media files an http/https address fetched on the worker. Whatever
// the location, only bytes that decode as a picture are kept, with the
// picture's own MIME type. Nothing named by a job is run or opened in
// another program.
class CoverPicture
{
public:
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

    static CoverPicture fromLocation(const QString& location, bool fetchWebAddress);
    static CoverPicture fromBytes(const QByteArray& bytes);

    // Velmora's temporary picture: "temp_<digits>.jpg" in a folder "Cache",
    // a file of its own (no link).
    static bool isTemporaryCover(const QString& location);
    // Removes the location when it is Velmora's temporary picture.
    static void removeTemporaryCover(const QString& location);

    bool isNull() const { return m_bytes.isEmpty(); }
    QByteArray bytes() const { return m_bytes; }
    QString mimeType() const { return m_mimeType; }

private:
    static CoverPicture fromFile(const QString& path);

    QByteArray m_bytes;
    QString m_mimeType;
};
