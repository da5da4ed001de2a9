#pragma once

#include "bassqt/trackinfo.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

// Songs and videos for the bookmark lists' tests, and the icons they show.
namespace WishListTesting {

// A test starts with no Playlist pane list of an earlier test that the
// next pane would bring back.
inline void forgetKeptPlaylist()
{
    QFile::remove(TreeArtistPlaylistFrame::keptPlaylistPath());
    AppSettings::instance().SetPlaylistFile(QString());
}

using TrackPtr = QSharedPointer<BASS::TrackInfo>;
using VideoPtr = QSharedPointer<Video>;

// A song from "artist - title"; its id is made from the text.
inline TrackPtr song(const QString& artistTitle)
{
    auto track = TrackPtr::create();
    track->SetArtistTitle(artistTitle, false);
    return track;
}

inline QList<TrackPtr> songs(const QStringList& texts)
{
    QList<TrackPtr> tracks;
    for (const QString& text : texts)
        tracks << song(text);
    return tracks;
}

// Keyed by id, as the window keeps its songs.
inline QHash<QString, TrackPtr> songsById(const QList<TrackPtr>& tracks)
{
    QHash<QString, TrackPtr> hash;
    for (const TrackPtr& track : tracks)
        hash.insert(track->GetID(), track);
    return hash;
}

inline VideoPtr video(const QString& id, const QString& title)
{
    DownloadVideo record;
    record.id = id;
    record.title = title;
    auto result = VideoPtr::create();
    result->setRecord(record);
    return result;
}

// Keyed by id, so the map's order is not the titles' order.
inline QMap<QString, VideoPtr> videos(const QList<QPair<QString, QString>>& idsAndTitles)
{
    QMap<QString, VideoPtr> map;
    for (const auto& entry : idsAndTitles)
        map.insert(entry.first, video(entry.first, entry.second));
    return map;
}

// The records a list's signal carried, in order.
template <typename Record>
struct Received
{
    using Records = QList<const Record*>;

    template <typename Sender, typename Signal>
    Received(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &context, [this](const Record* record) { records << record; });
    }

    int count() const { return records.size(); }

    QObject context;
    Records records;
};

inline QStringList rowTexts(const QAbstractItemModel& model, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data(role).toString();
    return texts;
}

inline void requestContextMenu(QAbstractItemView& view, const QPoint& position)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view.viewport()->mapToGlobal(position));
    QApplication::sendEvent(view.viewport(), &event);
}

// Below the last row, near the bottom of the viewport.
inline QPoint belowTheRows(const QAbstractItemView& view)
{
    return QPoint(10, view.viewport()->height() - 5);
}

inline QImage iconImage(const QVariant& decoration)
{
    return qvariant_cast<QIcon>(decoration).pixmap(16, 16).toImage();
}

inline QImage resourceIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/Saffrel/Resources/") + name).pixmap(16, 16).toImage();
}

} // namespace WishListTesting
