/*
 * Appends song entries to a recording's side file and reads them back into a list. A writer calls
 * setMetadata first, which fixes the path, counters and texts, then writes the header, the cover
 * and the lyrics; each part is built in memory and appended with its own open and close. Numbers
 * are little-endian, and each text or picture follows a 32-bit byte count. The reader takes a
 * header and up to two tagged blocks per entry, and stops at the first entry that is damaged or
 * empty.
 */
#include "player/playback/recmetadatabin.h"

#include "bassqt/crecord.h"
#include "player/storage/logcategories.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/urlhelpers.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {

// The tags that open the two blocks of an entry.
const qint32 kLyricsTag = 1;
const qint32 kCoverArtTag = 2;

// QDataStream starts out big-endian and the order belongs to the stream object, so each new stream
// must pass through here before its first number.
QDataStream& littleEndian(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

// The count is in UTF-8 bytes, not characters: "é" gives 2. The raw write keeps QDataStream from
// adding a length of its own.
void writeText(QDataStream& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    out << qint32(bytes.size());
    out.writeRawData(bytes.constData(), bytes.size());
}

// A picture that cannot be encoded gives no bytes.
QByteArray jpegBytes(const QPixmap& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG"))
        bytes.clear();
    return bytes;
}

// The temporary stream moves the device's own position on by four bytes, so the next read
// continues after the number.
bool readInt32(QIODevice& device, qint32& value)
{
    QDataStream in(&device);
    littleEndian(in) >> value;
    return in.status() == QDataStream::Ok;
}

// A count below 0 or past the end of the device is damage: no bytes.
bool readCounted(QIODevice& device, QByteArray& bytes)
{
    qint32 count = 0;
    // Checked before the read, so that a damaged count never sizes a buffer: 500 with 20 bytes
    // left fails here.
    if (!readInt32(device, count) || count < 0 || count > device.bytesAvailable())
        return false;
    bytes = device.read(count);
    return bytes.size() == count;
}

bool readText(QIODevice& device, QString& text)
{
    QByteArray bytes;
    if (!readCounted(device, bytes))
        return false;
    // The text ends at the first zero byte, though all counted bytes are consumed: five bytes
    // "abc\0\0" give "abc".
    text = QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    return true;
}

} // namespace

// ---- entries ----------------------------------------------------------------------

RecMetaDataBin::Metadata::Metadata() = default;

// The fields are listed by hand, so a new one must be added here and in clear(); the defaulted
// assignment takes it along by itself. The decoded picture and its flag are copied together, which
// spares the copy a second decoding.
RecMetaDataBin::Metadata::Metadata(const Metadata& other)
    : start(other.start)
    , duration(other.duration)
    , songText(other.songText)
    , imageUrl(other.imageUrl)
    , albumTitle(other.albumTitle)
    , coverData(other.coverData)
    , lyrics(other.lyrics)
    , sourcePath(other.sourcePath)
    , fileName(other.fileName)
    , m_cover(other.m_cover)
    , m_coverDecoded(other.m_coverDecoded)
{
}

RecMetaDataBin::Metadata::~Metadata() = default;

void RecMetaDataBin::Metadata::clear()
{
    start = 0;
    duration = 0;
    songText.clear();
    imageUrl.clear();
    albumTitle.clear();
    coverData.clear();
    lyrics.clear();
    sourcePath.clear();
    fileName.clear();
    m_cover = QPixmap();
    // Were the flag left set, cover() would not decode the bytes of the next entry.
    m_coverDecoded = false;
}

// The format is recognised from the data, not only JPEG.
QPixmap RecMetaDataBin::Metadata::cover() const
{
    if (!m_coverDecoded && !coverData.isEmpty())
        m_cover = QT_EXT::PictureReader::pixmapFromData(coverData);
    // Set even without bytes or after a failed decoding, so a bad picture is tried once. Bytes
    // stored in coverData after the first call stay unseen until clear().
    m_coverDecoded = true;
    return m_cover;
}

RecMetaDataBin::Position RecMetaDataBin::Position::of(BASS::CRecord& record)
{
    Position position;
    position.recordingPath = record.GetRecording().GetFileName();
    // Negative counters become 0 before the unsigned conversion, which would turn -1 into
    // 4294967295 seconds.
    position.songSeconds = quint32(qMax(0, record.GetSongSeconds()));
    position.bufferedSeconds = quint32(qMax(0, record.GetBufferedSeconds()));
    position.recordedSeconds = quint32(qMax(0, record.GetRecordedSeconds()));
    return position;
}

// ---- the side file ----------------------------------------------------------------

RecMetaDataBin::RecMetaDataBin() = default;

RecMetaDataBin::~RecMetaDataBin() = default;

QString RecMetaDataBin::sideFilePath(const QString& recordingPath)
{
    const QString suffix = QFileInfo(recordingPath).suffix();
    // Only the last extension goes, and the extra 1 is its dot: "a.b.mp3" becomes "a.b.bin", while
    // a name without an extension just gains ".bin".
    const QString base = suffix.isEmpty() ? recordingPath : recordingPath.left(recordingPath.size() - suffix.size() - 1);
    return base + QStringLiteral(".bin");
}

bool RecMetaDataBin::openSideFile(const QString& recordingPath, QFile& file, QIODevice::OpenMode mode)
{
    file.setFileName(sideFilePath(recordingPath));
    return file.open(mode);
}

bool RecMetaDataBin::open(QFile& file)
{
    // ReadWrite creates a missing file but keeps existing entries, where WriteOnly alone would
    // truncate it.
    return openSideFile(recordingPath, file, QIODevice::ReadWrite);
}

void RecMetaDataBin::append(const QByteArray& bytes)
{
    QFile file;
    if (!open(file))
        return;
    // The file opens at position 0, so without the seek each part would overwrite the first entry.
    file.seek(file.size());
    file.write(bytes);
}

// ---- writing ----------------------------------------------------------------------

void RecMetaDataBin::setMetadata(const BASS::AlbumInfo* album, const Position& position, const BASS::Song& ended,
                                 const QString& lyrics)
{
    if (album)
        albumInfo = *album;
    else
        albumInfo.Clear();
    recordingPath = position.recordingPath;
    songSeconds = position.songSeconds;
    recordedSeconds = position.recordedSeconds;
    bufferedSeconds = position.bufferedSeconds;
    song = ended;
    // Must follow the assignment, which would bring back the ended song's own lyrics.
    song.SetLyrics(lyrics);
}

// The ended song began its length before the recording's current end.
void RecMetaDataBin::writeEntryHeader()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // With 600 seconds recorded, 10 buffered and a song of 200, the entry starts at 410 and lasts
    // 200. The signed 64-bit casts keep a song longer than the recording from wrapping round; its
    // start comes out negative.
    littleEndian(out) << qint64(recordedSeconds) + qint64(bufferedSeconds) - qint64(songSeconds)
                      << qint64(songSeconds);
    writeText(out, song.GetArtistTitle(false));
    append(bytes);
}

void RecMetaDataBin::WriteCoverArt()
{
    if (albumInfo.GetCoverImage().isNull()) {
        writeEmptyCoverArt();
        return;
    }
    const QString url = albumInfo.GetBestImageUrl();
    const QByteArray picture = jpegBytes(albumInfo.GetCoverImage());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    littleEndian(out) << kCoverArtTag;
    writeText(out, albumInfo.GetTitle());
    writeText(out, url);
    // A picture that could not be encoded gives a count of 0 and no bytes, which the reader
    // accepts as no picture.
    out << qint32(picture.size());
    out.writeRawData(picture.constData(), picture.size());
    append(bytes);
    qCDebug(lcPlayback).noquote() << "RecMetaDataBin::WriteCoverArt() url, len " << QT_EXT::addressForLog(url)
                                  << picture.size();
}

void RecMetaDataBin::writeLyrics()
{
    const QString lyrics = song.GetLyrics();
    // 127 characters are written as an empty block, 128 are kept.
    if (lyrics.length() < kShortestLyrics) {
        writeEmptyLyrics();
        return;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    littleEndian(out) << kLyricsTag;
    writeText(out, lyrics);
    append(bytes);
}

// The reader looks for two blocks after every header, so an absent cover still needs its tag and
// three zero counts for title, address and picture. Left out, the first bytes of the next entry
// would be read as a tag.
void RecMetaDataBin::writeEmptyCoverArt()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    littleEndian(out) << kCoverArtTag << qint32(0) << qint32(0) << qint32(0);
    append(bytes);
}

void RecMetaDataBin::writeEmptyLyrics()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    littleEndian(out) << kLyricsTag << qint32(0);
    append(bytes);
}

// ---- reading ----------------------------------------------------------------------

// Read-only: listing a recording never creates its side file.
void RecMetaDataBin::readEntries(const QString& path, QList<MetadataPtr>& entries)
{
    QFile file;
    if (!openSideFile(path, file, QIODevice::ReadOnly))
        return;
    // One object serves all rounds, so each list item gets its own copy before the next readEntry
    // clears it.
    Metadata entry;
    while (!file.atEnd()) {
        // Entries carry no total length, so the start of the next one cannot be found after
        // damage. Those already in the list stay.
        if (!readEntry(file, entry) || entry.isEmpty())
            break;
        entries.append(MetadataPtr::create(entry));
    }
}

// The two blocks may come in either order; an unknown tag has no body.
bool RecMetaDataBin::readEntry(QIODevice& device, Metadata& entry)
{
    entry.clear();
    if (!readEntryHeader(device, entry))
        return false;
    for (int block = 0; block < 2; ++block) {
        qint32 tag = 0;
        // A file that ends before or inside a tag still yields the entry with what was read so
        // far; one that ends inside a block's body does not.
        if (!readInt32(device, tag))
            return true;
        if (tag == kCoverArtTag && !readCoverArt(device, entry))
            return false;
        if (tag == kLyricsTag && !readLyrics(device, entry))
            return false;
    }
    return true;
}

bool RecMetaDataBin::readEntryHeader(QIODevice& device, Metadata& entry)
{
    // The end of the device counts as success with an untouched entry, which the caller recognises
    // by isEmpty().
    if (device.atEnd())
        return true;
    QDataStream in(&device);
    qint64 start = 0;
    qint64 duration = 0;
    littleEndian(in) >> start >> duration;
    if (in.status() != QDataStream::Ok)
        return false;
    entry.start = start;
    entry.duration = duration;
    return readText(device, entry.songText);
}

bool RecMetaDataBin::readCoverArt(QIODevice& device, Metadata& entry)
{
    // The order is the writer's: title, address, picture. The first failed part ends the reading.
    return readText(device, entry.albumTitle) && readText(device, entry.imageUrl)
        && readCounted(device, entry.coverData);
}

bool RecMetaDataBin::readLyrics(QIODevice& device, Metadata& entry)
{
    return readText(device, entry.lyrics);
}
