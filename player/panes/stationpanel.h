#pragma once

#include "player/services/httpscheduleinfo.h"
#include "player/storage/preset.h"

#include <QHash>
#include <QString>
#include <QWidget>

class AppWebBrowser;
class AppWindow;
class LabelClick;
class QFrame;
class QUrl;

// The station page beside a station list: the selected station's name,
// country, genres and tags, one row per stream with its play link, website
// and command links, under the station's logo. Its links run the station
// commands through the window. The station is held shared when the program's
// cache holds it, else the list beside the panel keeps it alive while shown.
// GUI thread only.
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
    // The shared record when it is this station, else null.
    static Preset::PresetPtr sharedRecord(Preset* station);
    void showPage(Preset* station);
    void showLogo(Preset* station);
    void runCommand(const QString& command, const QString& argument);
    void playStream(const QString& streamId, AppWindow* window);
    void showCountryMenu(const QString& country);
    void showLocalTime(const QString& country);
    void openOutsideLink(const QString& url);
    void setOnNowText(const QString& html);
    void placeView();

    AppWebBrowser* m_view = nullptr;
    LabelClick* m_logo;
    QFrame* m_line;
    QFrame* m_line2;
    Preset* m_station = nullptr;
    Preset::PresetPtr m_stationHold;
    // The copies whose on-now answers are still to come, with the station
    // each was made of.
    QHash<Preset*, Preset*> m_onNowCopies;
    QWidget* m_stationList = nullptr;
    HttpScheduleInfo m_scheduleInfo;
};
