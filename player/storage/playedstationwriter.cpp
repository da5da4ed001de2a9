#include "player/storage/playedstationwriter.h"

#include "player/storage/preset.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"

#include <QPixmap>

PlayedStationWriter::PlayedStationWriter(QObject* parent)
    : QObject(parent)
{
}

PlayedStationWriter::~PlayedStationWriter() = default;

void PlayedStationWriter::write(const Preset& played)
{
    Preset record(played);
    // A picture belongs to the GUI thread, and no database keeps it.
    record.setLogo(QPixmap());
    // A damaged file is put right, with its box, here and not on the writer.
    StationHistoryDatabase& history = StationHistoryDatabase::instance();
    history.checkFile();
    StationFavoritesDatabase& favorites = StationFavoritesDatabase::instance();
    favorites.checkFile();
    m_writer.start([record, historyChecks = history.checkedFiles(), favoritesFile = favorites.filePath(),
                    favoritesChecks = favorites.checkedFiles()]() mutable {
        StationHistoryDatabase historyDatabase;
        historyDatabase.addCheckedFiles(historyChecks);
        historyDatabase.saveStation(&record, 1);
        historyDatabase.updatePlayCount(record.stationId());
        StationFavoritesDatabase favoritesDatabase;
        favoritesDatabase.setDatabaseFile(favoritesFile);
        favoritesDatabase.addCheckedFiles(favoritesChecks);
        favoritesDatabase.updatePlayCount(record.stationId());
    });
}

void PlayedStationWriter::waitForWrites()
{
    m_writer.waitForDone();
}
