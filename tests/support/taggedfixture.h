#pragma once

#include "tests/support/mediafixtures.h"

#include <QString>

class QTemporaryDir;

namespace TestSupport {

// Copies of the media fixtures with tags written into them.
class TaggedFixture
{
public:
    static QString artist() { return QStringLiteral("Fixture Band"); }
    static QString title() { return QStringLiteral("Fixture Tune"); }

    // A copy of the format's fixture named name in folder, tagged with
    // artist() and title(); empty when it could not be made.
    static QString copy(const QTemporaryDir& folder, MediaFixtures::Format format, const QString& name);
};

} // namespace TestSupport
