#pragma once

#include <QStandardItem>

// A row of a grouped StationsModel: a group, a state under a country, or
// a station (its station id in the model's item role). The model
// orders its rows itself, so the item comparisons answer false: a
// standard sort then keeps the rows as they are. GUI thread only.
class StationStandardItem : public QStandardItem
{
public:
    StationStandardItem() = default;
    explicit StationStandardItem(const QString& text);

    bool operator<(const QStandardItem& other) const override;
    virtual bool lessThan(const QStandardItem& other) const;
};
