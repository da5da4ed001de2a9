#pragma once

#include <QtGlobal>

// The program-wide jobs the floors below the main window ask it to run:
// the update check, the clean-up of old recordings and the restart. GUI
// thread only.
class ProgramTasks
{
public:
    // The window that runs (AppWindow), null while none does.
    static ProgramTasks* instance();

    virtual void checkNewVersion(bool showResult) = 0;
    // The clean-up of old recordings: start asks no confirmation; stop
    // without terminate returns at once and the job ends on its own.
    virtual void startCleanUp(bool reportResult) = 0;
    virtual bool isCleanUpRunning() const = 0;
    virtual void stopCleanUp(bool terminate) = 0;
    // With the question unless noQuestion; informFirst shows the notice
    // first when no question is asked.
    virtual void askRestart(bool noQuestion, bool informFirst)
    {
        Q_UNUSED(noQuestion)
        Q_UNUSED(informFirst)
    }

protected:
    ProgramTasks() = default;
    ~ProgramTasks() = default;
    ProgramTasks(const ProgramTasks&) = delete;
    ProgramTasks& operator=(const ProgramTasks&) = delete;
};
