#pragma once

#include "player/services/brontalradioapi.h"
#include "qtextlib/qhttpext.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class Preset;

// What is on the air of a station, as a small HTML fragment for its
// station page: the programme on now and next, the song on the air, or the
// recent songs and programme table of its TuneIn page. The station is
// found by its RadioTime id, else through TuneIn's search page. The
// fragment goes into the preset (Preset::setInfoHtml), announced by
// signal_Ready, failures too. Every text taken from a reply is escaped and
// only web addresses become links: the page runs the program's commands.
//
// The presets are not owned; the caller keeps them until signal_Ready.
// GUI thread only.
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
    int requestFull(Preset* preset);
    int requestMini(Preset* preset);
    // The look-up last announced for the preset could not reach its service.
    bool hasFailed(const Preset* preset) const { return failedPresets.contains(preset); }

signals:
    void signal_Ready(Preset* preset);

public slots:
    void slot_Ready(const QT_EXT::QHttpExt::httpInfo* record);

private:
    int request(Preset* preset, const QString& mode);
    void stationReply(Preset* preset, const QT_EXT::QHttpExt::httpInfo* record);
    void pageReply(Preset* preset, const QT_EXT::QHttpExt::httpInfo* record);
    // True when a further request for the preset went out.
    bool followSearchPage(Preset* preset, const QString& page);
    bool followStationInfo(Preset* preset, const QVariantMap& info, QString& html);
    static QString stationInfoHtml(const QVariantMap& info);
    static QString scheduleHtml(const QList<ScheduleEntry>& entries);
    static QString programmeTable(const QString& page);
    static QString recentSongs(const QString& page);
    void finish(Preset* preset, QString html);
    void fail(Preset* preset, const QString& html);

    QMap<int, Preset*> stationRequests; // RadioTime information or a search page
    QMap<int, Preset*> pageRequests;    // the station's TuneIn page
    QSet<const Preset*> failedPresets;  // compared only, never followed
    BrontalRadioAPI directory;
};
