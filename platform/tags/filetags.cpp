/*
 * Reads and writes the tags of audio files through TagLib. Reading opens the file as a given type,
 * takes the common fields and audio properties first, and then adds what depends on the type:
 * measured length for ADTS, attributes for Windows Media, picture and lyrics for MPEG. The helpers
 * fill one FileTagValues in turn and leave a field alone when its source is absent. Plain writing
 * lets TagLib choose the format, while song writing and the cleanup of stale copies are passed on
 * to other classes.
 */
#include "platform/tags/filetags.h"

#include "platform/tags/adtsstream.h"
#include "platform/tags/filetypeprobe.h"
#include "platform/tags/songwriter.h"
#include "platform/tags/stagedcopy.h"
#include "platform/tags/tagfile.h"

#include <taglib/asffile.h>
#include <taglib/apetag.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>

#include <QFile>

#include <memory>

namespace Tags {

namespace {

using TagLib::ID3v2::AttachedPictureFrame;

const AttachedPictureFrame* frontCover(const TagLib::ID3v2::FrameList& pictures)
{
    for (const TagLib::ID3v2::Frame* frame : pictures) {
        const auto* picture = static_cast<const AttachedPictureFrame*>(frame);
        if (picture->type() == AttachedPictureFrame::FrontCover)
            return picture;
    }
    // Without a picture marked as front cover the first one of any kind serves; null means there
    // are none. The result points into the tag and lives only as long as the file object.
    return pictures.isEmpty() ? nullptr : static_cast<const AttachedPictureFrame*>(pictures.front());
}

void readId3v2Extras(TagLib::MPEG::File& file, FileTagValues* values)
{
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (!tag)
        return;
    if (const AttachedPictureFrame* frame = frontCover(tag->frameListMap()["APIC"])) {
        // Copies the bytes, since the frame's data goes away with the file object when read()
        // returns.
        values->picture = QByteArray(frame->picture().data(), int(frame->picture().size()));
        values->pictureMime = TagFile::toQString(frame->mimeType());
    }
    const TagLib::ID3v2::FrameList lyrics = tag->frameListMap()["USLT"];
    // A tag may hold several lyrics frames, for instance one for each language; the first is
    // taken.
    if (!lyrics.isEmpty())
        values->lyrics = TagFile::toQString(static_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(lyrics.front())->text());
}

// Attributes come typed; the numbers and flags are read from their texts.
QString attributeText(const TagLib::ASF::Attribute& attribute)
{
    switch (attribute.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
        return TagFile::toQString(attribute.toString());
    case TagLib::ASF::Attribute::BoolType:
        return attribute.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TagLib::ASF::Attribute::DWordType:
        return QString::number(attribute.toUInt());
    case TagLib::ASF::Attribute::QWordType:
        return QString::number(attribute.toULongLong());
    case TagLib::ASF::Attribute::WordType:
        return QString::number(attribute.toUShort());
    // Raw bytes and GUIDs have no text form here and read as empty, like a missing attribute.
    default:
        return QString();
    }
}

// An attribute can occur several times under one name; the first value counts.
QString attributeText(const TagLib::ASF::Tag& tag, const char* name)
{
    const TagLib::ASF::AttributeList attributes = tag.attribute(name);
    return attributes.isEmpty() ? QString() : attributeText(attributes.front());
}

QByteArray asfPicture(const TagLib::ASF::Tag& tag)
{
    const TagLib::ASF::AttributeList pictures = tag.attribute("WM/Picture");
    if (pictures.isEmpty())
        return QByteArray();
    // The attribute's bytes may not parse as a picture, so validity is checked before they are
    // copied.
    const TagLib::ASF::Picture picture = pictures.front().toPicture();
    return picture.isValid() ? QByteArray(picture.picture().data(), int(picture.picture().size())) : QByteArray();
}

// Genre, year and the picture flag are filled on each read; the lyrics and the picture's bytes,
// which can be large, only on request.
void readAsfExtras(const TagLib::ASF::File& file, bool withPictureAndLyrics, FileTagValues* values)
{
    const TagLib::ASF::Tag* tag = file.tag();
    if (!tag)
        return;
    values->genre = attributeText(*tag, "WM/Genre");
    values->year = attributeText(*tag, "WM/Year");
    // Either sign is enough. A boolean attribute arrives here as the text "True" from
    // attributeText(). When only HasAttachedImages is set, the flag is true while the picture
    // stays empty.
    values->hasEmbeddedPicture =
        tag->contains("WM/Picture") || attributeText(*tag, "HasAttachedImages") == QLatin1String("True");
    if (!withPictureAndLyrics)
        return;
    values->lyrics = attributeText(*tag, "WM/Lyrics");
    if (values->hasEmbeddedPicture)
        values->picture = asfPicture(*tag);
}

// The tag library reads the tags of an ADTS file but cannot measure its
// audio; false when the file holds no ADTS frames.
bool measureAdts(const QString& path, FileTagValues* values)
{
    AdtsStream::Measure measure;
    if (!AdtsStream::measure(path, &measure))
        return false;
    values->duration = measure.seconds;
    values->bitrate = measure.kbps;
    return true;
}

// An ADTS file's own tag is the APE tag at its end: the MPEG reader also
// takes header-like bytes inside audio it does not know for an ID3v2 tag.
const TagLib::Tag* tagOf(TagLib::File& file, int type)
{
    // The cast is unchecked: it relies on TagFile::open() having made an MPEG file object for the
    // Aac type.
    auto* adts = type == FileTags::Aac ? static_cast<TagLib::MPEG::File*>(&file) : nullptr;
    // Without an APE tag, ADTS files fall back to the general tag as the other types do.
    return adts && adts->hasAPETag() ? adts->APETag() : file.tag();
}

void readCommon(TagLib::File& file, int type, FileTagValues* values)
{
    if (const TagLib::Tag* tag = tagOf(file, type)) {
        values->artist = TagFile::toQString(tag->artist());
        values->album = TagFile::toQString(tag->album());
        values->title = TagFile::toQString(tag->title());
        values->comment = TagFile::toQString(tag->comment());
    }
    // When there are no audio properties, bitrate and duration keep the values the caller passed
    // in.
    if (const TagLib::AudioProperties* properties = file.audioProperties()) {
        values->bitrate = properties->bitrate();
        values->duration = properties->lengthInSeconds();
    }
}

} // namespace

int FileTags::fileType(const QString& path)
{
    // The contents decide, so a file with a misleading extension still gets its real type; the
    // name is asked only when they give no answer.
    const int type = FileTypeProbe::byContents(path);
    return type != Unknown ? type : FileTypeProbe::byName(path);
}

bool FileTags::read(const QString& path, int type, bool withPictureAndLyrics, FileTagValues* values)
{
    const std::unique_ptr<TagLib::File> file = TagFile::open(path, type);
    if (!file || !file->isValid())
        return false;
    readCommon(*file, type, values);
    // Runs after readCommon(), whose duration of 0 shows that TagLib found no audio it could
    // measure. An Aac file without ADTS frames fails the whole read, though values already holds
    // its tag texts by then.
    if (type == Aac && !values->duration && !measureAdts(path, values))
        return false;
    if (type == WindowsMedia)
        readAsfExtras(static_cast<const TagLib::ASF::File&>(*file), withPictureAndLyrics, values);
    // The type test also guards the cast. Aac is left out, so no ID3v2 picture or lyrics are read
    // from ADTS files.
    if (withPictureAndLyrics && type == Mpeg)
        readId3v2Extras(static_cast<TagLib::MPEG::File&>(*file), values);
    return true;
}

// Saves artist, album, title and comment into the file itself; genre, year, lyrics and picture in
// values are not written. An empty text clears its field.
bool FileTags::write(const QString& path, const FileTagValues& values)
{
    // The false skips reading the audio properties, which writing tags doesn't need. The reference
    // is null when TagLib can't open the file or doesn't know its format.
    TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
    if (ref.isNull() || !ref.tag())
        return false;
    TagLib::Tag* tag = ref.tag();
    tag->setArtist(TagFile::toTagString(values.artist));
    tag->setAlbum(TagFile::toTagString(values.album));
    tag->setTitle(TagFile::toTagString(values.title));
    tag->setComment(TagFile::toTagString(values.comment));
    return ref.save();
}

bool FileTags::writeSong(const QString& path, const FileTagValues& values, QString* errorText)
{
    return SongWriter::write(path, values, errorText);
}

void FileTags::removeStaleCopies(const QString& folder)
{
    StagedCopy::removeStaleCopies(folder);
}

} // namespace Tags
