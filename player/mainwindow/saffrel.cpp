// The main window object: construction and teardown.

#include "player/mainwindow/saffrel.h"

#include "player/playback/schedulelist.h"

Saffrel* g_mainWindow = nullptr;

Saffrel::Saffrel(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_streamManager(nullptr)
{
    scheduleList().load();
}

// Streams still posting to the window must find no pointer to it.
Saffrel::~Saffrel()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    m_streamManager.stopAll(false);
}

AppStream* Saffrel::currentStream() const
{
    return m_streamManager.currentStream();
}
