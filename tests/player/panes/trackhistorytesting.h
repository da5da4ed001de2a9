#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/treetrackhistory.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QSharedPointer>

// Songs of the track history and the user's right click on its list.
namespace TrackHistoryTesting {

using TrackPtr = QSharedPointer<BASS::TrackInfo>;

inline TrackPtr historyTrack(const QString& artist, const QString& title, const QTime& time = QTime(12, 0))
{
    auto track = TrackPtr::create();
    track->SetArtist(artist);
    track->SetTitle(title);
    track->SetStation(QStringLiteral("Jazz FM"));
    track->SetDateTime(QDateTime(QDate(2026, 3, 9), time));
    return track;
}

// A right click on the list at the top-level row, or below the rows for -1.
inline void rightClickRow(TreeTrackHistory& list, int row)
{
    const QPoint position = row >= 0 ? list.visualItemRect(list.topLevelItem(row)).center()
                                     : QPoint(5, list.viewport()->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, list.viewport()->mapToGlobal(position));
    QCoreApplication::sendEvent(list.viewport(), &event);
}

} // namespace TrackHistoryTesting
