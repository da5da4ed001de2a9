#pragma once

#include <QObject>

#include <functional>

// Turns an exception that escapes an event handler into signal_Exception:
// the application's notify delivers every event through handle(), so a
// fault in one handler is reported to Velmora instead of ending the
// program with nothing said. GUI thread only.
class ExceptionHandler : public QObject
{
    Q_OBJECT
public:
    explicit ExceptionHandler(QObject* parent = nullptr);
    ~ExceptionHandler() override;

    // The handler of the running window, if any.
    static ExceptionHandler* current();
    // Runs the delivery; an exception it throws raises signal_Exception
    // and counts as an event not handled.
    bool handle(const std::function<bool()>& deliver);

signals:
    void signal_Exception();
};
