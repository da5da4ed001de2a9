#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

namespace BASS {
class TrackInfo;
}

// The rows of the Track History: the window's songs, newest on top, as
// artist, song, station and time. The model holds the window's own list
// (shared, never copied per song) and makes a row's texts only when a view
// asks for them, so a long history costs a number per song. Songs without
// an artist have no row. GUI thread only.
class TrackHistoryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;

    enum Column { ArtistColumn, SongColumn, StationColumn, TimeColumn, ColumnCount };

    explicit TrackHistoryModel(QObject* parent = nullptr);

    void setHeaderLabels(const QStringList& labels);
    // The window's whole list, oldest first. When it only lost its oldest
    // songs and gained newer ones, those rows go and come and the others
    // stay; any other list replaces every row.
    void setTracks(const QList<TrackPtr>& tracks);
    // Null off the rows.
    TrackPtr trackAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // How many of the oldest songs the list lost when it is the held list
    // without them and with newer ones after it; -1 when it is not.
    int droppedOldest(const QList<TrackPtr>& tracks) const;
    void replaceTracks(const QList<TrackPtr>& tracks);
    void removeOldestRows(int dropped);
    // The rows of the held songs from the index on, put on top.
    void addNewestRows(int from);
    // The indexes of the songs with an artist, from the index on.
    QVector<int> shownFrom(int from) const;

    QList<TrackPtr> m_tracks;
    // The indexes in m_tracks of the songs with a row, oldest first: the
    // last one is row 0.
    QVector<int> m_shown;
    QStringList m_headerLabels;
};
