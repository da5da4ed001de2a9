/*
 * Puts the song's values into the ID3v2 tag of an MPEG file in memory, then saves once. The
 * helpers for texts, comment, lyrics and cover first remove the frames they replace and then add
 * one new frame, so a repeated write does not pile up frames. They work on a tag that belongs to
 * the open file object, and nothing reaches the disk before the save at the end of write.
 */
#include "platform/tags/id3v2writer.h"

#include "platform/tags/filetags.h"
#include "platform/tags/tagfile.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <QFile>

namespace Tags {

namespace {

using TagLib::ID3v2::Frame;
using TagLib::ID3v2::FrameList;

const TagLib::ByteVector kLanguage("eng");

void setTextFrame(TagLib::ID3v2::Tag* tag, const char* id, const QString& text)
{
    tag->removeFrames(id);
    if (text.isEmpty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
    frame->setText(TagFile::toTagString(text));
    // The tag takes ownership of the frame, so it is not deleted here.
    tag->addFrame(frame);
}

// Removes the frames of that id the predicate picks.
template <typename FrameType, typename Predicate>
void removeFrames(TagLib::ID3v2::Tag* tag, const char* id, Predicate picked)
{
    // A copy of the list, because removeFrame deletes the frame and takes it out of the tag's own
    // list while the loop runs.
    const FrameList frames = tag->frameListMap()[id];
    for (Frame* frame : frames) {
        if (picked(*static_cast<FrameType*>(frame)))
            tag->removeFrame(frame);
    }
}

void setComment(TagLib::ID3v2::Tag* tag, const QString& comment)
{
    using TagLib::ID3v2::CommentsFrame;
    // Comments that carry a description stay; those without one go whatever their language, not
    // just "eng".
    removeFrames<CommentsFrame>(tag, "COMM", [](const CommentsFrame& frame) { return frame.description().isEmpty(); });
    if (comment.isEmpty())
        return;
    auto* frame = new CommentsFrame(TagLib::String::UTF8);
    frame->setLanguage(kLanguage);
    frame->setText(TagFile::toTagString(comment));
    tag->addFrame(frame);
}

void setLyrics(TagLib::ID3v2::Tag* tag, const QString& lyrics)
{
    using TagLib::ID3v2::UnsynchronizedLyricsFrame;
    // As with comments, only lyrics without a description are replaced.
    removeFrames<UnsynchronizedLyricsFrame>(
        tag, "USLT", [](const UnsynchronizedLyricsFrame& frame) { return frame.description().isEmpty(); });
    if (lyrics.isEmpty())
        return;
    auto* frame = new UnsynchronizedLyricsFrame(TagLib::String::UTF8);
    frame->setLanguage(kLanguage);
    frame->setText(TagFile::toTagString(lyrics));
    tag->addFrame(frame);
}

void setFrontCover(TagLib::ID3v2::Tag* tag, const FileTagValues& values)
{
    using TagLib::ID3v2::AttachedPictureFrame;
    // No new picture keeps the old cover, unlike the texts, where an empty value clears the field.
    if (values.picture.isEmpty())
        return;
    // Pictures of other types, such as a back cover, stay in the tag.
    removeFrames<AttachedPictureFrame>(
        tag, "APIC", [](const AttachedPictureFrame& frame) { return frame.type() == AttachedPictureFrame::FrontCover; });
    auto* frame = new AttachedPictureFrame;
    frame->setType(AttachedPictureFrame::FrontCover);
    frame->setMimeType(TagFile::toTagString(TagFile::pictureMime(values)));
    frame->setPicture(TagLib::ByteVector(values.picture.constData(), uint(values.picture.size())));
    tag->addFrame(frame);
}

void setId3v1(TagLib::ID3v1::Tag* tag, const FileTagValues& values)
{
    tag->setArtist(TagFile::toTagString(values.artist));
    tag->setAlbum(TagFile::toTagString(values.album));
    tag->setTitle(TagFile::toTagString(values.title));
    tag->setComment(TagFile::toTagString(values.comment));
    tag->setGenre(TagFile::toTagString(values.genre));
    // toUInt gives 0 for an empty year and for one like "2004-05-01"; 0 clears the year.
    tag->setYear(values.year.toUInt());
}

} // namespace

bool Id3v2Writer::write(const QString& path, const FileTagValues& values, QString* errorText)
{
    // The audio properties are skipped (false), as writing does not need them.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid()) {
        *errorText = QStringLiteral("Cannot open the MPEG audio file %1").arg(path);
        return false;
    }
    // With true the library creates a missing tag, so the pointer is not null.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    setTextFrame(tag, "TPE1", values.artist);
    setTextFrame(tag, "TALB", values.album);
    setTextFrame(tag, "TIT2", values.title);
    setTextFrame(tag, "TCON", values.genre);
    // Saved as version 2.3, where the library writes the year as "TYER".
    tag->removeFrames("TYER");
    setTextFrame(tag, "TDRC", values.year);
    setComment(tag, values.comment);
    setLyrics(tag, values.lyrics);
    setFrontCover(tag, values);
    int kinds = TagLib::MPEG::File::ID3v2;
    if (file.hasID3v1Tag()) {
        setId3v1(file.ID3v1Tag(), values);
        kinds |= TagLib::MPEG::File::ID3v1;
    }
    // StripNone keeps tags not named in kinds, such as an APE tag. DoNotDuplicate stops the
    // library from copying values between the ID3v1 and ID3v2 tags.
    if (!file.save(kinds, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)) {
        *errorText = QStringLiteral("Cannot save the ID3v2 tag of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace Tags
