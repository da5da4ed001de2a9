#include "player/music/appwindow.h"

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
