#pragma once

#include "player/playback/streammanager.h"
#include "player/storage/preset.h"

#include <QList>
#include <QMainWindow>
#include <QString>

class AppStream;
class ScheduleList;

namespace Dravik {
class Schedule;
}

namespace QT_EXT {
class IPCSocket;
}

// Velmora's main window: the owner of the program's long-lived objects and
// the receiver of every custom event the streams post. The window grows
// over several files, one concern each (saffrel_<concern>.cpp).
// GUI thread only; other threads reach it through posted events.
class Saffrel : public QMainWindow
{
    Q_OBJECT
public:
    explicit Saffrel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Saffrel() override;

    // The start message of a later copy: any but a scheduled start brings
    // the window back.
    void setStartHidden(bool hidden) { m_startHidden = hidden; }
    void restoreWindow();

    StreamManager& streamManager() { return m_streamManager; }
    // The stream the window shows; null when none.
    AppStream* currentStream() const;

    // Appends the stations of the current station pane: favourites, search
    // results or a directory station list; any other pane adds nothing.
    void currentPaneStations(QList<Preset::PresetPtr>& stations);

    // Companions: the tag writer gets a finished recording's tag job.
    void sendTagJob(const QString& job);
    // A command to the tag writer, the link set up first when start allows.
    void connectTagsServer(int command, const QString& text, bool start);

    // The program's schedules; built on first use, gone at exit.
    static ScheduleList& scheduleList();
    // Removes the schedules (with their tasks) or adds and updates them,
    // then saves the list.
    void updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove);

public slots:
    void slot_oneInstance(const QString& message);
    void slot_resize();

protected:
    // The event is not read: slot_resize calls it with none.
    void resizeEvent(QResizeEvent* event) override { QMainWindow::resizeEvent(event); }

private:
    void createTagsServer();

    StreamManager m_streamManager;
    // Velmora's server for the tag writer's answers; while it exists the
    // link to the tag writer is set up.
    QT_EXT::IPCSocket* m_tagsServer = nullptr;
    // Set for a hidden scheduled start until the window is first restored.
    bool m_startHidden = false;
};

// The one main window; set by main once the window exists, null before
// and after. Events for it are dropped while it is null.
extern Saffrel* g_mainWindow;
