/*
 * Keeps one pointer to the running main window and hands it out through every instance(), so that
 * callers of the different interfaces reach the same object, or null before setInstance() stores a
 * window and after it stores null.
 */
#include "player/music/appwindow.h"

#include "player/storage/video.h"

namespace {

AppWindow* g_instance = nullptr;

} // namespace

AppWindow* AppWindow::instance()
{
    return g_instance;
}

void AppWindow::setInstance(AppWindow* window)
{
    g_instance = window;
}

WindowStatus* WindowStatus::instance()
{
    return g_instance;
}

OpenStreams* OpenStreams::instance()
{
    return g_instance;
}

StationFavorites* StationFavorites::instance()
{
    return g_instance;
}

StationCommands* StationCommands::instance()
{
    return g_instance;
}

WindowToolBars* WindowToolBars::instance()
{
    return g_instance;
}

StationSearch* StationSearch::instance()
{
    return g_instance;
}

LastFMWindow* LastFMWindow::instance()
{
    return g_instance;
}

MusicWindow* MusicWindow::instance()
{
    return g_instance;
}

ProgramTasks* ProgramTasks::instance()
{
    return g_instance;
}

const QMap<QString, QSharedPointer<Video>>& MusicWindow::videoBookmarks() const
{
    // Static, so that the returned reference stays valid after the call.
    static const QMap<QString, QSharedPointer<Video>> none;
    return none;
}
