#pragma once

class Saffrel;

// Shows the window's Cancel button for the life of a task the user may
// cancel; the cancel flag is clear when the task begins and when it ends.
class CancelButtonGuard
{
public:
    explicit CancelButtonGuard(Saffrel& window);
    ~CancelButtonGuard();
    CancelButtonGuard(const CancelButtonGuard&) = delete;
    CancelButtonGuard& operator=(const CancelButtonGuard&) = delete;

private:
    Saffrel& m_window;
};
