#pragma once

#include "tests/support/mediafixtures.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QTemporaryDir;

namespace TestSupport {

// Copies of the media fixtures with tags written into them.
class TaggedFixture
{
public:
    static QString artist() { return QStringLiteral("Fixture Band"); }
    static QString title() { return QStringLiteral("Fixture Tune"); }

    // A copy of the format's fixture named name in folder, tagged with
    // artist() and title(); empty when it could not be made. An ADTS file
    // gets an APE tag, as the program's own writer cannot open it.
    static QString copy(const QTemporaryDir& folder, MediaFixtures::Format format, const QString& name);

    // Adds a front cover and lyrics to the ID3v2 tag of an MP3 file.
    static bool addId3v2PictureAndLyrics(const QString& path, const QByteArray& picture, const QString& lyrics);
    // Sets attributes of a Windows Media file: a text, a flag (bool) or,
    // for "WM/Picture", the bytes of a PNG picture.
    static bool setWindowsMediaAttributes(const QString& path, const QVariantMap& attributes);
};

} // namespace TestSupport
