#pragma once

#include <QFont>
#include <QObject>
#include <QSet>
#include <QString>

class Preset;
struct StationListColors;
namespace BASS {
class Station;
}

// The one place the station lists learn of a change: the window and the
// streams emit here, and every list (widget, model and HTML alike)
// connects once, as it is made, to what it shows. No one passes a change
// on to a list by hand, so a list that is open anywhere follows it, and
// one that goes simply stops listening.
//
// Program-wide, made on first use; GUI thread only.
class StationEvents : public QObject
{
    Q_OBJECT
public:
    static StationEvents& instance();

    // Whether a recording of the station runs, as recordingChanged told.
    bool isRecording(const QString& stationId) const { return m_recording.contains(stationId); }

signals:
    // ---- one station -------------------------------------------------------
    // The listen state code of its stream (0 stopped, 1 playing, 3
    // connecting, 4 connected, 6 downloading).
    void listenStateChanged(const QString& stationId, int state);
    // Its fields changed (an edit, a rename, a directory update); the lists
    // read them again from the program's cached record. An empty id: every
    // station.
    void stationChanged(const QString& stationId);
    // Its streams changed; a list that keeps a record of its own copies them.
    void streamsChanged(const Preset& station);
    void stationRemoved(const QString& stationId);
    void scheduledChanged(const QString& stationId, bool on);
    void favoriteChanged(const QString& stationId, bool on);
    void recordingChanged(const QString& stationId, bool on);
    // The cached record's play count changed.
    void playCountChanged(const QString& stationId);
    // The station started playing; its last-played time is now.
    void stationPlayed(const BASS::Station& station);

    // ---- how every list shows its stations ------------------------------------
    void listColorsChanged(const StationListColors& colors);
    void listFontChanged(const QFont& font);
    // The setting ShowStationLogos changed.
    void logoSettingChanged();
    // The setting MaxStationsPerPage changed to rows.
    void rowsPerPageChanged(int rows);
    // The running directory requests are no longer waited for.
    void requestsCancelled();

private:
    StationEvents();
    void followRecording(const QString& stationId, bool on);

    QSet<QString> m_recording;
};
