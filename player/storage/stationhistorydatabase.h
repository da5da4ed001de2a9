#pragma once

#include "player/storage/stationsdatabase.h"

// Every station that started playing, in the database "stationhistory".
//
// GUI thread only.
class StationHistoryDatabase : public StationsDatabase
{
    Q_OBJECT
public:
    static StationHistoryDatabase& instance();

    explicit StationHistoryDatabase(QObject* parent = nullptr);
    ~StationHistoryDatabase() override;

    QString filePath() override;
    QString emptyFilePath() const override;
    QString notOursText(const QString& path) const override;
    // The latest started first, at most MaxStationHistory (all for 0).
    void selectAll(QList<Preset*>& list) override;
    // A numbered backup, then every station row deleted.
    virtual void clear();
};
