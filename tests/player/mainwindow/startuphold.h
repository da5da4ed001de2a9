#pragma once

#include "player/mainwindow/saffrel.h"

#include <QObject>
#include <QTimer>

class QEvent;

// Every window a test program makes holds its deferred start-up: left to
// its timer, the start-up would switch panes, ask the directory (and for a
// sign-in) and open the sound device a second after the window was made,
// in the middle of whatever the test does by then, and on a busy machine
// at any point of it. A test runs the start-up by name
// (Saffrel::slot_selectFavs), or lets it run at its time (letStartupRun).
// The programs of the test folders that make windows link the hold; it
// starts with their application object.
namespace WindowTesting {

inline constexpr char kStartupRunsOnTime[] = "velmoraStartupRunsOnTime";

// For the tests of the start-up itself: the window's start-up runs a
// second after the window was made, as in the program. Call it right
// after making the window.
inline void letStartupRun(Saffrel& window)
{
    window.startupTimer()->setProperty(kStartupRunsOnTime, true);
}

// Catches the start-up timer's firing on the application's way to it.
class StartupHold : public QObject
{
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace WindowTesting
