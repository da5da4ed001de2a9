#pragma once

#include "player/music/lastfmwindow.h"
#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/music/programtasks.h"
#include "player/music/stationcommands.h"
#include "player/music/stationfavorites.h"
#include "player/music/stationsearch.h"
#include "player/music/windowstatus.h"
#include "player/music/windowtoolbars.h"

// What the floors below the main window ask of it, as the sum of the
// narrow interfaces each asker includes on its own (WindowStatus,
// OpenStreams, StationFavorites, StationCommands, WindowToolBars,
// StationSearch, LastFMWindow, MusicWindow, ProgramTasks). The window
// implements this and registers itself here; each interface's instance()
// is the window that runs, null while none does. The floors below never
// include the window's header, nor this one: they include the interface
// they ask. Where they only report something to a window that made them,
// they emit a signal it connects.
class AppWindow : public WindowStatus,
                  public OpenStreams,
                  public StationFavorites,
                  public StationCommands,
                  public WindowToolBars,
                  public StationSearch,
                  public LastFMWindow,
                  public MusicWindow,
                  public ProgramTasks
{
public:
    // The window the program runs; the window registers itself as it
    // starts and clears this as it goes.
    static AppWindow* instance();
    static void setInstance(AppWindow* window);

protected:
    AppWindow() = default;
    ~AppWindow() = default;
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
};
