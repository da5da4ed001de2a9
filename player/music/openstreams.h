#pragma once

#include <QString>

class Preset;
class QObject;
class QTreeWidgetItem;

// The window's open streams as the floors below ask for them: which are
// open and current, and playing or stopping one. GUI thread only, but for
// isCurrentStream, which a connecting stream asks on its own thread.
class OpenStreams
{
public:
    // The window that runs (AppWindow), null while none does.
    static OpenStreams* instance();

    // The window as the receiver of the custom events of streams and
    // schedules.
    virtual QObject* eventReceiver() = 0;
    // Whether the stream (an AppStream) is the one the window shows.
    virtual bool isCurrentStream(const QObject* stream) const = 0;
    // Whether the stream (an AppStream) is still among the open streams: a
    // list row may outlive its stream until the next synchronisation.
    virtual bool isOpenStream(const QObject* stream) const
    {
        Q_UNUSED(stream)
        return false;
    }
    // The next or previous open stream becomes the current one.
    virtual void selectNextStream() {}
    virtual void selectPrevStream() {}
    // Whether a stream of the station is open / is the current one.
    virtual bool isStationOpen(const QString& stationId) const = 0;
    virtual bool isCurrentStation(const QString& stationId) const = 0;
    virtual void stopStreamByKey(const QString& key, bool ask) = 0;
    // Plays the station (an open stream of it becomes current); the
    // stream, an AppStream, or null when nothing connects.
    virtual QObject* connectStation(const Preset& preset) = 0;
    // Plays the station of a row of the current pane's station list; a
    // missing row or address is reported in the status bar.
    virtual void playStationItem(QTreeWidgetItem* row) = 0;
    // Plays the address (Last.fm addresses too).
    virtual void connectUrl(const QString& url) = 0;
    // Plays a recording on disk; false when it did not start.
    virtual bool playRecordingFile(const QString& path)
    {
        Q_UNUSED(path)
        return false;
    }
    // Stops the current stream, else the connecting one.
    virtual void stopCurrent(bool ask) = 0;

protected:
    OpenStreams() = default;
    ~OpenStreams() = default;
    OpenStreams(const OpenStreams&) = delete;
    OpenStreams& operator=(const OpenStreams&) = delete;
};
