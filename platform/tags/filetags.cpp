#include "platform/tags/filetags.h"

#include "platform/tags/adtsstream.h"

#include <taglib/asffile.h>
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

QString toQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString());
}

TagLib::String toTagString(const QString& text)
{
    return TagLib::String(text.toStdWString());
}

TagLib::FileName fileName(const QString& path)
{
    return QFile::encodeName(path).constData();
}

// MPEG and AAC files are both opened by the MPEG reader, which also finds
// the APE or ID3v2 tag an AAC stream may carry.
std::unique_ptr<TagLib::File> openAs(const QString& path, int type)
{
    const TagLib::FileName name = fileName(path);
    switch (type) {
    case FileTags::Mpeg:
    case FileTags::Aac:
        return std::make_unique<TagLib::MPEG::File>(name);
    case FileTags::WindowsMedia:
        return std::make_unique<TagLib::ASF::File>(name);
    case FileTags::Flac:
        return std::make_unique<TagLib::FLAC::File>(name);
    case FileTags::OggVorbis:
        return std::make_unique<TagLib::Ogg::Vorbis::File>(name);
    default:
        return nullptr;
    }
}

void readId3v2Extras(TagLib::MPEG::File& file, FileTagValues* values)
{
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (!tag)
        return;
    const TagLib::ID3v2::FrameList pictures = tag->frameListMap()["APIC"];
    if (!pictures.isEmpty()) {
        const auto* frame = static_cast<const TagLib::ID3v2::AttachedPictureFrame*>(pictures.front());
        values->picture = QByteArray(frame->picture().data(), int(frame->picture().size()));
    }
    const TagLib::ID3v2::FrameList lyrics = tag->frameListMap()["USLT"];
    if (!lyrics.isEmpty())
        values->lyrics = toQString(static_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(lyrics.front())->text());
}

// Attributes come typed; the numbers and flags are read from their texts.
QString attributeText(const TagLib::ASF::Attribute& attribute)
{
    switch (attribute.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
        return toQString(attribute.toString());
    case TagLib::ASF::Attribute::BoolType:
        return attribute.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TagLib::ASF::Attribute::DWordType:
        return QString::number(attribute.toUInt());
    case TagLib::ASF::Attribute::QWordType:
        return QString::number(attribute.toULongLong());
    case TagLib::ASF::Attribute::WordType:
        return QString::number(attribute.toUShort());
    default:
        return QString();
    }
}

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
    const TagLib::ASF::Picture picture = pictures.front().toPicture();
    return picture.isValid() ? QByteArray(picture.picture().data(), int(picture.picture().size())) : QByteArray();
}

void readAsfExtras(const TagLib::ASF::File& file, bool withPictureAndLyrics, FileTagValues* values)
{
    const TagLib::ASF::Tag* tag = file.tag();
    if (!tag)
        return;
    values->genre = attributeText(*tag, "WM/Genre");
    values->year = attributeText(*tag, "WM/Year");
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

void readCommon(TagLib::File& file, FileTagValues* values)
{
    if (const TagLib::Tag* tag = file.tag()) {
        values->artist = toQString(tag->artist());
        values->album = toQString(tag->album());
        values->title = toQString(tag->title());
        values->comment = toQString(tag->comment());
    }
    if (const TagLib::AudioProperties* properties = file.audioProperties()) {
        values->bitrate = properties->bitrate();
        values->duration = properties->lengthInSeconds();
    }
}

} // namespace

int FileTags::analyse(const QString& path)
{
    const TagLib::FileRef ref(fileName(path), false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid())
        return Unknown;
    if (dynamic_cast<TagLib::MPEG::File*>(file))
        return Mpeg;
    if (dynamic_cast<TagLib::ASF::File*>(file))
        return WindowsMedia;
    if (dynamic_cast<TagLib::FLAC::File*>(file))
        return Flac;
    if (dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return OggVorbis;
    return Unknown;
}

bool FileTags::read(const QString& path, int type, bool withPictureAndLyrics, FileTagValues* values)
{
    const std::unique_ptr<TagLib::File> file = openAs(path, type);
    if (!file || !file->isValid())
        return false;
    readCommon(*file, values);
    if (type == Aac && !values->duration && !measureAdts(path, values))
        return false;
    if (type == WindowsMedia)
        readAsfExtras(static_cast<const TagLib::ASF::File&>(*file), withPictureAndLyrics, values);
    if (withPictureAndLyrics && type == Mpeg)
        readId3v2Extras(static_cast<TagLib::MPEG::File&>(*file), values);
    return true;
}

bool FileTags::write(const QString& path, const FileTagValues& values)
{
    TagLib::FileRef ref(fileName(path), false);
    if (ref.isNull() || !ref.tag())
        return false;
    TagLib::Tag* tag = ref.tag();
    tag->setArtist(toTagString(values.artist));
    tag->setAlbum(toTagString(values.album));
    tag->setTitle(toTagString(values.title));
    tag->setComment(toTagString(values.comment));
    return ref.save();
}

} // namespace Tags
