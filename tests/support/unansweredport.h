#pragma once

#include <QtGlobal>

namespace TestSupport {

// A loopback port that answers no connection attempt: its listener takes
// none and its queue is already full, so the system drops every further
// attempt unanswered and a client waits until its own time-out. (A closed
// port would refuse at once.)
class UnansweredPort
{
public:
    UnansweredPort() = default;
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    // False when the port cannot be made.
    bool open();
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace TestSupport
