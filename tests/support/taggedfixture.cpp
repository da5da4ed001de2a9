/*
 * Prepares tagged media files for tests, partly with the program's own tag writer and partly with
 * TagLib directly. copy() duplicates a fixture and gives it an artist and a title; the other two
 * methods add to a file that is already on disk. Those open the file by themselves, change its tag
 * in memory and save it, so nothing is written until the save at their end.
 */
#include "tests/support/taggedfixture.h"

#include "platform/tags/filetags.h"

#include <QFile>
#include <QTemporaryDir>

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace TestSupport {

namespace {

TagLib::String toTagString(const QString& text)
{
    // Goes through wide characters so that text outside Latin-1 survives.
    return TagLib::String(text.toStdWString());
}

TagLib::ByteVector toBytes(const QByteArray& bytes)
{
    return TagLib::ByteVector(bytes.constData(), uint(bytes.size()));
}

bool writeApeTag(const QString& path)
{
    // The false skips reading the audio properties, which tagging does not need.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    // With true TagLib creates the tag when the file has none, so the pointer can be used
    // unchecked.
    TagLib::APE::Tag* tag = file.APETag(true);
    tag->setArtist(toTagString(TaggedFixture::artist()));
    tag->setTitle(toTagString(TaggedFixture::title()));
    // StripOthers leaves APE as the only kind of tag in the file, and DoNotDuplicate keeps TagLib
    // from copying values between tags.
    return file.save(TagLib::MPEG::File::APE, TagLib::File::StripOthers, TagLib::ID3v2::v4,
                     TagLib::File::DoNotDuplicate);
}

TagLib::ASF::Attribute asfAttribute(const QString& name, const QVariant& value)
{
    if (name == QLatin1String("WM/Picture")) {
        TagLib::ASF::Picture picture;
        picture.setType(TagLib::ASF::Picture::FrontCover);
        picture.setMimeType("image/png");
        picture.setPicture(toBytes(value.toByteArray()));
        return TagLib::ASF::Attribute(picture);
    }
    // Only a bool keeps its type; other values become text, so the number 5 is stored as "5".
    if (value.type() == QVariant::Bool)
        return TagLib::ASF::Attribute(value.toBool());
    return TagLib::ASF::Attribute(toTagString(value.toString()));
}

} // namespace

QString TaggedFixture::copy(const QTemporaryDir& folder, MediaFixtures::Format format, const QString& name)
{
    const QString target = folder.filePath(name);
    const QString source = MediaFixtures::path(format);
    // QFile::copy does not overwrite, so a name already taken in the folder also ends with an
    // empty result.
    if (source.isEmpty() || !QFile::copy(source, target))
        return QString();
    if (format == MediaFixtures::Aac)
        return writeApeTag(target) ? target : QString();
    Tags::FileTagValues values;
    values.artist = artist();
    values.title = title();
    return Tags::FileTags::write(target, values) ? target : QString();
}

bool TaggedFixture::addId3v2PictureAndLyrics(const QString& path, const QByteArray& picture, const QString& lyrics)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    auto* pictureFrame = new TagLib::ID3v2::AttachedPictureFrame;
    pictureFrame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    pictureFrame->setMimeType("image/png");
    pictureFrame->setPicture(toBytes(picture));
    // The tag takes ownership of the frame, so it must not be deleted here; the same goes for the
    // lyrics frame. Frames are added, not replaced: a second call leaves two pictures.
    tag->addFrame(pictureFrame);
    auto* lyricsFrame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
    lyricsFrame->setText(toTagString(lyrics));
    tag->addFrame(lyricsFrame);
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                     TagLib::File::DoNotDuplicate);
}

bool TaggedFixture::setWindowsMediaAttributes(const QString& path, const QVariantMap& attributes)
{
    TagLib::ASF::File file(QFile::encodeName(path).constData(), false);
    TagLib::ASF::Tag* tag = file.tag();
    if (!file.isValid() || !tag)
        return false;
    // An attribute the file already has under the same name is replaced; those the map does not
    // name stay.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        tag->setAttribute(toTagString(it.key()), asfAttribute(it.key(), it.value()));
    return file.save();
}

} // namespace TestSupport
