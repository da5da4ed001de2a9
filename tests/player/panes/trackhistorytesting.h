#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/treetrackhistory.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QSharedPointer>
#include <QStringList>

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

// Where the row lies in the list's viewport.
inline QRect rowRect(const TreeTrackHistory& list, int row)
{
    return list.visualRect(list.model()->index(row, 0));
}

// The texts of the row's columns.
inline QStringList rowTexts(const TreeTrackHistory& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        texts << list.model()->index(row, column).data().toString();
    return texts;
}

// "artist|song" of every row, top first.
inline QStringList artistSongRows(const TreeTrackHistory& list)
{
    QStringList rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows << rowTexts(list, row).mid(0, 2).join(QLatin1Char('|'));
    return rows;
}

// A right click on the list at the row, or below the rows for -1.
inline void rightClickRow(TreeTrackHistory& list, int row)
{
    const QPoint position = row >= 0 ? rowRect(list, row).center() : QPoint(5, list.viewport()->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, list.viewport()->mapToGlobal(position));
    QCoreApplication::sendEvent(list.viewport(), &event);
}

} // namespace TrackHistoryTesting
