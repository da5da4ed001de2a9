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

const QMap<QString, QSharedPointer<Video>>& AppWindow::videoBookmarks() const
{
    static const QMap<QString, QSharedPointer<Video>> none;
    return none;
}
