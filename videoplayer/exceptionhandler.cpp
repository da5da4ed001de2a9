/*
 * Keeps one pointer to the newest handler and runs deliveries in a try block, turning whatever is
 * thrown into a log line, a signal and false.
 */
#include "videoplayer/exceptionhandler.h"

#include "videoplayer/logcategories.h"

#include <exception>

namespace {

ExceptionHandler* g_current = nullptr;

} // namespace

ExceptionHandler::ExceptionHandler(QObject* parent)
    : QObject(parent)
{
    g_current = this;
}

ExceptionHandler::~ExceptionHandler()
{
    // A newer handler may have taken the place already; its registration must outlive this one.
    if (g_current == this)
        g_current = nullptr;
}

ExceptionHandler* ExceptionHandler::current()
{
    return g_current;
}

bool ExceptionHandler::handle(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    }
    catch (const std::exception& error) {
        qCWarning(lcCorvane) << "ExceptionHandler::handle" << error.what();
    }
    catch (...) {
        qCWarning(lcCorvane) << "ExceptionHandler::handle an unknown exception";
    }
    // Reached only after a catch, since a delivery that succeeds has returned by then.
    emit signal_Exception();
    return false;
}
