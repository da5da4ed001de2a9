#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QString>
#include <QTreeWidgetItem>

class TreeStationItem;

// The visible row of a station list: shares its record with the list's
// record map, so that the record lives while either holds it, and orders the rows by the list's
// sort column from the records, not from the cell texts. For a sort of many
// rows the list has each row read its value once (holdSortKey) instead of
// at every comparison. GUI thread only.
class StationTreeWidgetItem : public QTreeWidgetItem
{
public:
    StationTreeWidgetItem(QTreeWidget* tree, const QSharedPointer<TreeStationItem>& record);
    ~StationTreeWidgetItem() override;

    TreeStationItem* record() const { return m_record.data(); }

    // A link row is never less than a row, nor a row less than it.
    bool operator<(const QTreeWidgetItem& other) const override;

    // The record's value of the column, held until dropSortKey.
    void holdSortKey(int column);
    void dropSortKey() { m_key.column = -1; }

private:
    struct SortKey
    {
        int column = -1;
        QString text;
        int number = 0;
        QDateTime when;
    };

    SortKey keyOf(int column) const;
    static bool keyLess(const SortKey& a, const SortKey& b);

    QSharedPointer<TreeStationItem> m_record;
    SortKey m_key;
};
