#pragma once

#include "player/services/brontalradioapi.h"
#include "player/storage/preset.h"
#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QString>

// What is on the air of a station, as a small HTML fragment for its
// station page: the programme on now and next, the song on the air, or the
// recent songs and programme table of its TuneIn page. The station is
// found by its RadioTime id, else through TuneIn's search page. The
// fragment goes into the preset (Preset::setInfoHtml), announced by
// signal_Ready, failures too. Every text taken from a reply is escaped and
// only web addresses become links: the page runs the program's commands.
//
// Each station is held until its answer: one that its list dropped
// meanwhile still takes the answer, and goes with it. GUI thread only.
class HttpScheduleInfo : public QObject
{
    Q_OBJECT
public:
    // One programme of the station's schedule: position 0 is on now,
    // 1 next; remaining is "hh:mm:ss".
    struct ScheduleEntry
    {
        QString title;
        QString remaining;
        int position = 0;
    };

    explicit HttpScheduleInfo(QObject* parent = nullptr);
    ~HttpScheduleInfo() override;

    // The request id, 0 when nothing started. Full also reads the
    // station's TuneIn page; Mini links to it.
    int requestFull(const Preset::PresetPtr& preset);
    int requestMini(const Preset::PresetPtr& preset);

signals:
    void signal_Ready(Preset* preset);

public slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* record);

private:
    int request(const Preset::PresetPtr& preset, const QString& mode);
    void stationReply(const Preset::PresetPtr& preset, const QT_EXT::QHttpExt::httpInfo* record);
    void pageReply(const Preset::PresetPtr& preset, const QT_EXT::QHttpExt::httpInfo* record);
    // True when a further request for the preset went out.
    bool followSearchPage(const Preset::PresetPtr& preset, const QString& page);
    bool followStationInfo(const Preset::PresetPtr& preset, const QVariantMap& info, QString& html);
    static QString stationInfoHtml(const QVariantMap& info);
    static QString scheduleHtml(const QList<ScheduleEntry>& entries);
    static QString programmeTable(const QString& page);
    static QString recentSongs(const QString& page);
    void finish(const Preset::PresetPtr& preset, QString html);

    QMap<int, Preset::PresetPtr> stationRequests; // RadioTime information or a search page
    QMap<int, Preset::PresetPtr> pageRequests;    // the station's TuneIn page
    BrontalRadioAPI directory;
};
