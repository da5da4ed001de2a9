#include "tests/support/taggedfixture.h"

#include "platform/tags/filetags.h"

#include <QFile>
#include <QTemporaryDir>

namespace TestSupport {

QString TaggedFixture::copy(const QTemporaryDir& folder, MediaFixtures::Format format, const QString& name)
{
    const QString target = folder.filePath(name);
    const QString source = MediaFixtures::path(format);
    if (source.isEmpty() || !QFile::copy(source, target))
        return QString();
    Tags::FileTagValues values;
    values.artist = artist();
    values.title = title();
    return Tags::FileTags::write(target, values) ? target : QString();
}

} // namespace TestSupport
