/*
 * Delivers each event inside the current ExceptionHandler, or straight through the base class
 * while no handler exists.
 */
#include "videoplayer/application.h"

#include "videoplayer/exceptionhandler.h"

Application::Application(int& argc, char** argv)
    : QT_EXT::QtSingleApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Looked up for each event, because the handler comes and goes with the window.
    ExceptionHandler* handler = ExceptionHandler::current();
    if (!handler)
        return QT_EXT::QtSingleApplication::notify(receiver, event);
    return handler->handle([&] { return QT_EXT::QtSingleApplication::notify(receiver, event); });
}
