#pragma once

#include <QString>
#include <QWidget>

class AppWebBrowser;
class LabelClick;
class Preset;
class QFrame;
class QUrl;

// The station page beside a station list: the selected station's name,
// country, genres and tags, one row per stream with its play link, website
// and command links, under the station's logo. The stations belong to the
// list the panel stands beside, which keeps them alive while shown. GUI
// thread only.
class StationPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StationPanel(QWidget* parent = nullptr);

    // Replaces the whole page; station must not be null.
    void showStation(Preset* station);
    Preset* station() const { return m_station; }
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLogo(Preset* station);
    void chooseStream(const QString& streamId);
    void placeView();

    AppWebBrowser* m_view = nullptr;
    LabelClick* m_logo;
    QFrame* m_line;
    QFrame* m_line2;
    Preset* m_station = nullptr;
    QWidget* m_stationList = nullptr;
};
