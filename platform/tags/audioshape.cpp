#include "platform/tags/audioshape.h"

#include "platform/tags/adtsstream.h"
#include "platform/tags/filetags.h"
#include "platform/tags/tagfile.h"

#include <taglib/audioproperties.h>

#include <cstdlib>

namespace Tags {

namespace {

// A length measured from a file's size may move by a frame when its tag
// grows; more than that is a damaged stream.
const int kLengthToleranceMs = 50;

} // namespace

bool AudioShape::matches(const AudioShape& other) const
{
    return isValid() && sampleRate == other.sampleRate && channels == other.channels
        && std::abs(milliseconds - other.milliseconds) <= kLengthToleranceMs;
}

AudioShape AudioShape::of(const QString& path, int type)
{
    AudioShape shape;
    if (type == FileTags::Aac) {
        AdtsStream::Measure measure;
        if (AdtsStream::measure(path, &measure))
            shape = {measure.milliseconds, measure.sampleRate, measure.channels};
        return shape;
    }
    const std::unique_ptr<TagLib::File> file = TagFile::open(path, type);
    const TagLib::AudioProperties* properties = file && file->isValid() ? file->audioProperties() : nullptr;
    if (properties)
        shape = {properties->lengthInMilliseconds(), properties->sampleRate(), properties->channels()};
    return shape;
}

} // namespace Tags
