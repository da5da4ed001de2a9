#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>

class Preset;
class Presets;
class QAction;
class QMenu;
class QPoint;
class QTreeWidgetItem;
class QWidget;
class StationPanel;
namespace Dravik {
class Schedule;
}

// What the station lists, pages and dialogs below the main window ask it
// to do with one station: its properties, schedules, quick presets and
// tool bar buttons, and the reports to the maker's service. GUI thread
// only.
class StationCommands
{
public:
    // The window that runs (AppWindow), null while none does.
    static StationCommands* instance();

    // The stations of the pane that shows.
    virtual void currentPaneStations(QList<QSharedPointer<Preset>>& stations) = 0;
    virtual void showStationProperties(Preset* preset, bool viewOnly) = 0;
    // The lists and favourites show the station's new stream data.
    virtual void slot_streamUpdated(const Preset* preset) = 0;
    // The panel looks up what is on the station now.
    virtual void requestOnNow(Preset* preset, StationPanel* panel) = 0;
    // The list selects the station and, with openMenu, opens its menu.
    virtual void showStationMenu(Preset* preset, QWidget* list, bool openMenu) = 0;
    // The station lists' menu for the station of a tool bar button, at a
    // global position.
    virtual void showStationButtonMenu(Preset* preset, const QPoint& globalPosition)
    {
        Q_UNUSED(preset)
        Q_UNUSED(globalPosition)
    }
    virtual void resetPlayCount(Preset* preset) = 0;
    virtual void addStationSchedule(Preset* preset) = 0;
    // Nothing opens for a station without schedules.
    virtual void editStationSchedules(Preset* preset) = 0;
    // Adds or removes the schedules in the program's list, saves it and
    // shows the change.
    virtual void updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove) = 0;
    virtual bool isInQuickPresetsById(const QString& stationId) const = 0;
    virtual void addToQuickPresets(Preset* preset) = 0;
    // The quick presets take the station the directory reported under the
    // id; "Failed to find station" for any other.
    virtual void addToQuickPresetsById(const QString& stationId) { Q_UNUSED(stationId) }
    // By its id, or by its exact name when it has none.
    virtual bool isInQuickPresets(const Preset& preset) const
    {
        Q_UNUSED(preset)
        return false;
    }
    // The program's quick presets; null without a window's.
    virtual Presets* quickPresets() { return nullptr; }
    // "Set quick preset": one entry per slot with its position as data;
    // null while the quick presets are the most played favourites.
    virtual QMenu* setPresetsMenu() { return nullptr; }
    // Both preset menus are made again.
    virtual void notifyPresetChanged(QAction* action) { Q_UNUSED(action) }
    virtual bool isStationOnToolbar(const QString& stationId) const = 0;
    // A button on the main tool bar for one of the user's stations;
    // "Station not found" for another.
    virtual void addToolbarStationById(const QString& stationId) = 0;
    // Asks for the tool bar, then adds the station's button.
    virtual void chooseToolbarForStation(Preset* preset) = 0;
    virtual void removeStationButton(const QString& stationId) = 0;
    // Reports the station as failing to the maker's service.
    virtual void reportFailedStation(Preset* preset) = 0;
    virtual void likeStationPreset(Preset* preset) = 0;
    // Asks for a new station and sends it as a suggestion.
    virtual void slot_suggestNewStation() = 0;

protected:
    StationCommands() = default;
    ~StationCommands() = default;
    StationCommands(const StationCommands&) = delete;
    StationCommands& operator=(const StationCommands&) = delete;
};
