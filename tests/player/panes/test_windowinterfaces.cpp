#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <typeinfo>

namespace {

// The interfaces whose instance() is not the window given.
template <class... Interfaces>
QStringList interfacesNotReaching(AppWindow* window)
{
    QStringList wrong;
    ((Interfaces::instance() == static_cast<Interfaces*>(window) ? void() : void(wrong << typeid(Interfaces).name())),
     ...);
    return wrong;
}

QStringList windowInterfacesNotReaching(AppWindow* window)
{
    return interfacesNotReaching<WindowStatus, OpenStreams, StationFavorites, StationCommands, WindowToolBars,
                                 StationSearch, LastFMWindow, MusicWindow, ProgramTasks>(window);
}

} // namespace

// A floor below the window asks it through one narrow interface; an
// interface that missed the window would drop its asks without a sign.
class TestWindowInterfaces : public QObject
{
    Q_OBJECT
private slots:
    void everyInterfaceReachesTheWindowThatRunsAndNoneAfterIt()
    {
        QCOMPARE(windowInterfacesNotReaching(nullptr), QStringList());
        {
            RecordingWindow window;
            QCOMPARE(windowInterfacesNotReaching(&window), QStringList());
        }
        QCOMPARE(windowInterfacesNotReaching(nullptr), QStringList());
    }
};

VELMORA_TEST_MAIN(TestWindowInterfaces)
#include "test_windowinterfaces.moc"
