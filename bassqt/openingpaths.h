#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace BASS {

// The recording files being opened in the process: engines that name a
// file at the same time (each splits on a thread of its own) never take
// the same free name. Guarded by a mutex of its own.
class OpeningPaths
{
public:
    // The path `choose` picks, given the paths being opened; it is being
    // opened until release().
    static QString reserve(const std::function<QString(const QSet<QString>& opening)>& choose);
    static void release(const QString& path);
};

} // namespace BASS
