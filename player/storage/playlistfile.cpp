#include "player/storage/playlistfile.h"

#include "bassqt/trackinfo.h"
#include "platform/win/savefile.h"
#include "player/storage/video.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PlaylistFile {

namespace {

const QString kArtistTitleSeparator = QStringLiteral(" - ");
const QString kVideoWithoutId = QStringLiteral("V");
const QChar kFieldSeparator = QLatin1Char('|');
// A playlist of a million songs is about 40 MB.
const qint64 kMaxFileBytes = 64 * 1024 * 1024;

bool isPlayableFile(const QString& file)
{
    if (file.isEmpty())
        return false;
    return isStreamAddress(file) || (QDir::isAbsolutePath(file) && QFileInfo(file).isFile());
}

// The address is the entry's text; the id comes from it as from any text.
TrackPtr addressEntry(const QString& address)
{
    auto entry = TrackPtr::create();
    entry->SetArtist(address);
    entry->SetFile(address);
    entry->SetID(entry->GetBookmarkID());
    return entry;
}

TrackPtr songEntry(const QString& text, const QString& videoField, const QString& file)
{
    auto entry = TrackPtr::create();
    const bool video = !videoField.isEmpty();
    if (video) {
        entry->SetVideo(true);
        // The id reaches the video player and file names.
        if (videoField != kVideoWithoutId && Video::isValidId(videoField))
            entry->SetVideoID(videoField);
    }
    entry->SetArtistTitle(text, video);
    if (isPlayableFile(file))
        entry->SetFile(file);
    return entry;
}

// Null for a line that holds no entry.
TrackPtr entryOfLine(const QString& line)
{
    const QString row = line.trimmed();
    const int bar = row.indexOf(kFieldSeparator);
    const QString text = bar > 0 ? row.left(bar) : row;
    if (isStreamAddress(text))
        return addressEntry(text);
    if (row.indexOf(kArtistTitleSeparator) <= 0)
        return {};
    if (bar <= 0)
        return songEntry(text, QString(), QString());
    const QString fields = row.mid(bar + 1);
    return songEntry(text, fields.section(kFieldSeparator, 0, 0), fields.section(kFieldSeparator, 1));
}

// The fields after the text: the video field, then the file of an entry
// that is not the address alone.
QString fieldsOf(const Line& line, bool asVideo)
{
    const bool video = line.video || asVideo;
    const bool ownFile = !line.file.isEmpty() && line.file != line.text;
    QString fields;
    if (video || ownFile)
        fields += kFieldSeparator + (video ? (line.videoId.isEmpty() ? kVideoWithoutId : line.videoId) : QString());
    if (ownFile)
        fields += kFieldSeparator + line.file;
    return fields;
}

} // namespace

Line lineOf(const BASS::TrackInfo& entry)
{
    return {entry.GetArtistTitle(false), entry.IsVideo(), entry.GetVideoID(), entry.GetFile()};
}

QByteArray text(const QVector<Line>& lines, bool asVideo)
{
    QString all;
    for (const Line& line : lines) {
        const QString written = line.text + fieldsOf(line, asVideo);
        if (!written.isEmpty())
            all += written + QLatin1Char('\n');
    }
    return all.toUtf8();
}

QList<TrackPtr> parse(const QString& text)
{
    QList<TrackPtr> entries;
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
        if (TrackPtr entry = entryOfLine(line.toString()))
            entries.append(entry);
    }
    return entries;
}

bool isStreamAddress(const QString& text)
{
    static const char* const kSchemes[] = {"http://", "https://", "mms://", "mmsh://"};
    for (const char* scheme : kSchemes) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) && text.size() > int(qstrlen(scheme)))
            return true;
    }
    return false;
}

// Only a regular file of a sane size: a pipe or a device would hold the
// reader for good.
bool read(const QString& path, QString* text)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *text = QString::fromUtf8(file.read(kMaxFileBytes));
    return true;
}

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    return Win::saveFileWhole(path, bytes, error);
}

} // namespace PlaylistFile
