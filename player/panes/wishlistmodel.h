#pragma once

#include "bassqt/trackinfo.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QSharedPointer>

#include <algorithm>
#include <utility>
#include <vector>

// The rows of a song list: a flat, one-column model over shared songs,
// each row ticked by the user. The tick lives in the song itself, so a
// rebuilt model, or another list over the same songs, shows the same
// ticks. The model is filled once and replaced, never edited, when the
// songs change. GUI thread only.
class WishListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    using TrackPtr = QSharedPointer<BASS::TrackInfo>;
    using TrackList = QList<TrackPtr>;
    using TrackItems = QList<const BASS::TrackInfo*>;

    WishListModel(QObject* parent, const QFont& font);

    // The container's own order, or sorted by "artist - title" ignoring case.
    void setTracks(const TrackList& tracks, bool sort);
    void setTracks(const BASS::TrackInfoHash& tracks, bool sort);

    // Null off the rows and for a row without a song.
    BASS::TrackInfo* trackAt(int row) const;
    // The first row with the song's id; invalid when none.
    QModelIndex indexOfTrack(const BASS::TrackInfo* track) const;
    bool isEmpty() const { return rowCount() == 0; }

    virtual void checkAll(bool checked);
    void uncheckAll() { checkAll(false); }
    // Append in row order; allItems keeps a missing song as null.
    virtual void allItems(TrackItems* items) const;
    virtual void checkedItems(TrackItems* items) const;
    // Every attached view repaints every row.
    void refresh();
    void setFont(const QFont& font) { m_font = font; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A click on a row's box flips its tick, whatever state it asks for.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    // Flips the tick of a row's record; false when the row has none.
    virtual bool flipTick(int row);
    virtual int recordCount() const { return m_tracks.size(); }

    static QVariant checkState(bool checked) { return checked ? Qt::Checked : Qt::Unchecked; }

    // Sorted by a text of each record, ignoring case; each text is made once.
    template <typename Record, typename TextOf>
    static void sortByText(QList<QSharedPointer<Record>>& rows, TextOf textOf)
    {
        std::vector<std::pair<QString, QSharedPointer<Record>>> keyed;
        keyed.reserve(size_t(rows.size()));
        for (const QSharedPointer<Record>& row : qAsConst(rows))
            keyed.emplace_back(row ? textOf(*row).toCaseFolded() : QString(), row);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        rows.clear();
        for (auto& entry : keyed)
            rows.append(std::move(entry.second));
    }

    template <typename Record, typename IsChecked>
    static void appendRecords(const QList<QSharedPointer<Record>>& rows, QList<const Record*>* items,
                              IsChecked isChecked, bool checkedOnly)
    {
        if (!items)
            return;
        for (const QSharedPointer<Record>& row : rows) {
            if (!checkedOnly || (row && isChecked(*row)))
                items->append(row.data());
        }
    }

    const QIcon& videoIcon() const { return m_videoIcon; }

private:
    QVariant trackIcon(const BASS::TrackInfo& track) const;
    // Songs whose video was found are set in italics.
    QVariant trackFont(const BASS::TrackInfo& track) const;

    TrackList m_tracks;
    QFont m_font;
    QIcon m_songIcon;
    QIcon m_videoIcon;
    QIcon m_noVideoIdIcon;
};
