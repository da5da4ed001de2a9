#pragma once

#include "player/services/httpscheduleinfo.h"
#include "player/storage/preset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

class AppWebBrowser;
class LabelClick;
class QFrame;
class QUrl;

// The station page beside a station list: the selected station's name,
// country, genres and tags, one row per stream with its play link, website
// and command links, under the station's logo. Its links run the station
// commands through the window. The station is held shared when the program's
// cache holds it, else the list beside the panel keeps it alive while shown.
// It follows the changes of its station (StationEvents). GUI thread only.
class StationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StationPanel(QWidget* parent = nullptr);

    // Replaces the whole page; station must not be null.
    void setStation(Preset* station);
    void setStation(const Preset::PresetPtr& station);
    Preset* station() const { return m_station; }
    // Starts the look-up of what is on the station now; its answer fills
    // the page only while the station shows.
    void requestOnNow(Preset* station);
    // The same, asked by the lists for every station they show: a service
    // that cannot be reached leaves the cell empty.
    void lookUpOnNow(Preset* station);
    void setStationList(QWidget* list) { m_stationList = list; }
    QWidget* stationList() const { return m_stationList; }
    // Made on first use.
    AppWebBrowser* view();
    LabelClick* logoLabel() const { return m_logo; }

signals:
    // After every link click, with the station shown; a play link has
    // made its stream the station's current one by then.
    void signal_streamChanged(Preset* station);

public slots:
    void slot_linkClicked(const QUrl& url, bool& accept);
    void slot_scheduleInfoReady(Preset* answered);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(Preset* station);
    // A change of the shown station (an empty id: of every station) shows
    // the program's record of it; a station the program keeps no record of
    // stays as it is.
    void followStationChange(const QString& stationId);
    void showLogo(Preset* station);
    void runCommand(const QString& command, const QString& argument);
    void playStream(const QString& streamId);
    void showCountryMenu(const QString& country);
    void showLocalTime(const QString& country);
    void openOutsideLink(const QString& url);
    // The record the answer goes into; null when no look-up started.
    Preset* startOnNow(Preset* station);
    void setOnNowText(const QString& html);
    void placeView();

    AppWebBrowser* m_view = nullptr;
    LabelClick* m_logo;
    QFrame* m_line;
    QFrame* m_line2;
    Preset* m_station = nullptr;
    Preset::PresetPtr m_stationHold;
    // Read without the record, which a list beside the panel may have freed.
    QString m_stationId;
    // The copies whose on-now answers are still to come, with the station
    // each was made of.
    QHash<Preset*, Preset*> m_onNowCopies;
    // Answers to come that nobody asked for.
    QSet<Preset*> m_quietLookUps;
    QWidget* m_stationList = nullptr;
    HttpScheduleInfo m_scheduleInfo;
};
