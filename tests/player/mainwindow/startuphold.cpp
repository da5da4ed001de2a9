#include "tests/player/mainwindow/startuphold.h"

#include <QCoreApplication>
#include <QEvent>

namespace WindowTesting {

void StartupHold::install()
{
    QCoreApplication::instance()->installEventFilter(new StartupHold(QCoreApplication::instance()));
}

// The timer stops too: a single-shot timer whose firing never reached it
// would fire again every second.
bool StartupHold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer)
        return false;
    auto* window = qobject_cast<Saffrel*>(watched->parent());
    QTimer* timer = window ? window->startupTimer() : nullptr;
    if (watched != timer || timer->property(kStartupRunsOnTime).toBool())
        return false;
    timer->stop();
    return true;
}

} // namespace WindowTesting

namespace {

void holdEveryStartup()
{
    WindowTesting::StartupHold::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(holdEveryStartup)
