#pragma once

#include <QTreeWidgetItem>

#include <memory>

class TreeStationItem;

// The visible row of a station list: knows its record, which the list
// made with it and which goes with the row, and orders the rows by the list's sort column from
// the records, not from the cell texts. GUI thread only.
class StationTreeWidgetItem : public QTreeWidgetItem
{
public:
    StationTreeWidgetItem(QTreeWidget* tree, TreeStationItem* record);
    ~StationTreeWidgetItem() override;

    TreeStationItem* record() const { return m_record.get(); }
    void setRecord(TreeStationItem* record) { m_record.reset(record); }

    // A link row is never less than a row, nor a row less than it.
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    std::unique_ptr<TreeStationItem> m_record;
};
