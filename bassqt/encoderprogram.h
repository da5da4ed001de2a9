#pragma once

#include <QString>
#include <QStringList>

namespace BASS {

// Where an encoder program named by its Windows file name ("lame.exe") is
// found here: without ".exe" ("oggenc2" also as "oggenc"), first in the
// encoder folder, then on the PATH.
class EncoderProgram
{
public:
    // The names tried, in order.
    static QStringList Names(const QString& windowsName);
    // The program wanted at `path` (the encoder folder and the Windows name):
    // the first one found, else `path` unchanged.
    static QString Find(const QString& path);
    // What Find looked for, for the missing-encoder message.
    static QString SearchText(const QString& path);
    static bool IsProgram(const QString& path);
};

} // namespace BASS
