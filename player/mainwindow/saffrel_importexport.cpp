// Exports of the favourites and the track history, and imports of
// favourites, quick presets and schedules from lists and databases that the
// user picks or drops on the window.

#include "player/mainwindow/saffrel.h"

#include "bassqt/trackinfo.h"
#include "platform/win/savefile.h"
#include "player/dialogs/importfavsdlg.h"
#include "player/mainwindow/windowconstants.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/workerresult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Favourites databases are told by their name, as the import dialog
// offers them.
const QString kDatabaseSuffix = QStringLiteral(".sqlite");

// A database of the maker's older product keeps its favourites in its
// own columns.
const QString kOlderProductMark = QStringLiteral("QuorinRadio");

// The tests of a chosen path are case-sensitive; the first match wins.
bool containsAfterStart(const QString& path, const QString& text)
{
    return path.indexOf(text, 1) > 0;
}

// What a worker read of a favourites database: its stations, or why it
// read none.
struct ReadStations
{
    QList<Preset::PresetPtr> stations;
    QString error;
};

ReadStations readStationDatabase(const QString& path)
{
    StationFavoritesDatabase other;
    other.setDatabaseFile(path);
    QList<Preset*> list;
    if (containsAfterStart(path, kOlderProductMark))
        other.importStations(list);
    else
        other.allStations(list);
    ReadStations read;
    read.error = other.errorText();
    for (Preset* preset : qAsConst(list))
        read.stations.append(Preset::PresetPtr(preset));
    return read;
}

// A stale backup would survive a failed copy, so the older one goes first.
void backUpFavoritesDatabase()
{
    const QString current = StationFavoritesDatabase::instance().filePath();
    QString backup = current;
    backup.replace(QStringLiteral(".sqlite"), QStringLiteral(".sqlite.bak"));
    if (backup == current || !QFile::exists(current))
        return;
    QFile::remove(backup);
    if (!QFile::copy(current, backup))
        qCWarning(lcWindow).noquote() << "importStationDatabase: no backup " + backup;
}

} // namespace

void Saffrel::connectImportExportActions()
{
    connect(actionImport_favorites, &QAction::triggered, this, &Saffrel::slot_importFavorites);
    connect(exportFavoritesAction, &QAction::triggered, this, &Saffrel::slot_exportFavorites);
    connect(exportTrackHistoryAction, &QAction::triggered, this, &Saffrel::slot_exportTrackHistory);
}

QString Saffrel::exportFolder()
{
    const QString folder = AppSettings::instance().databaseFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// The line ends of the file's original text mode, on every system.
QString Saffrel::trackHistoryLine(const BASS::TrackInfo& track)
{
    const QChar tab(QLatin1Char('\t'));
    return track.GetArtistTitle(false) + tab + track.GetStation() + tab + track.GetTimeText() + tab
           + QStringLiteral("\r\n");
}

void Saffrel::slot_exportTrackHistory()
{
    const QString proposed = QDir(exportFolder()).filePath(
        QStringLiteral("%1_%2").arg(tr("track"), QDateTime::currentDateTime().toString(Qt::TextDate)));
    const QString path = QT_EXT::getSaveFileName(this, tr("Export"), proposed, QStringLiteral("(Text Files) *.txt"),
                                                 nullptr, QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QByteArray lines;
    for (const QSharedPointer<BASS::TrackInfo>& track : qAsConst(m_trackHistory))
        lines += trackHistoryLine(*track).toUtf8();
    if (!Win::saveFileWhole(path, lines)) {
        QT_EXT::showErrorWithReason(path);
        return;
    }
    QT_EXT::showInformation(QStringLiteral("%1 %2").arg(path, tr("Exported")));
    QT_EXT::openLocalFile(path);
}

void Saffrel::slot_exportFavorites()
{
    const QString path = QT_EXT::getSaveFileName(this, tr("Export"), exportFolder(),
                                                 QStringLiteral("(XML Files) *.xml"), nullptr, QStringLiteral("xml"));
    if (path.isEmpty())
        return;
    // No backup copy beside the user's file.
    Presets list;
    list.setName(QStringLiteral("export"), false);
    list.assign(favoriteStations().stations());
    list.saveTo(path);
    QT_EXT::showInformation(QStringLiteral("%1.\n\n%2").arg(tr("Favorites exported"), QDir::toNativeSeparators(path)));
}

void Saffrel::slot_importFavorites()
{
    ImportFavsDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        importFile(dialog.fileName());
}

void Saffrel::importFile(const QString& path)
{
    if (path.isEmpty())
        return;
    if (path.contains(QLatin1String("schedules_")))
        importSchedulesFile(path, true);
    else if (path.contains(QLatin1String("presets_")))
        importPresetsFile(path, true);
    else if (containsAfterStart(path, QStringLiteral(".xml")))
        importStationsFile(path);
    else if (path.endsWith(kDatabaseSuffix, Qt::CaseInsensitive))
        importStationDatabase(path, true);
    else
        QT_EXT::showInformation(tr("Velmora cannot import %1. It imports station lists, quick presets and schedules "
                                   "(*.xml) and favourites databases (*.sqlite).")
                                    .arg(QDir::toNativeSeparators(path)));
}

// A list without stations is neither imported nor reported.
void Saffrel::importStationsFile(const QString& path)
{
    Presets list;
    list.setNoCache(true);
    list.loadFrom(path, true);
    if (list.count() == 0)
        return;
    Presets::PresetList stations;
    list.listByPosition(stations);
    importStationList(stations, true);
}

// Only free positions take a station; the others keep theirs.
void Saffrel::importPresetsFile(const QString& path, bool report)
{
    Presets loaded;
    loaded.setNoCache(true);
    loaded.loadFrom(path, true);
    Presets::PresetList stations;
    loaded.listByPosition(stations);
    Presets& quick = presets();
    for (const Preset::PresetPtr& station : qAsConst(stations)) {
        if (quick.firstFreeIndex() < 0)
            break;
        if (!quick.contains(station->stationId()))
            quick.setAt(quick.firstFreeIndex(), *station);
    }
    quick.save();
    refreshPresetMenus();
    if (report)
        QT_EXT::showInformation(tr("Presets imported"));
}

void Saffrel::importSchedulesFile(const QString& path, bool report)
{
    ScheduleList imported;
    imported.setFilePath(path);
    imported.load();
    ScheduleList own;
    own.load();
    QList<Dravik::Schedule*> schedules;
    imported.allSchedules(schedules);
    for (const Dravik::Schedule* schedule : qAsConst(schedules))
        own.addSchedule(*schedule, false);
    own.save();
    scheduleList().load();
    if (report)
        QT_EXT::showInformation(tr("Schedules imported"));
}

// A file of any size and content: read on a worker, under the database's
// checks and limits, so the window goes on while it is read or refused.
void Saffrel::importStationDatabase(const QString& path, bool report)
{
    if (path.isEmpty() || m_readingImport)
        return;
    m_readingImport = true;
    showStatusMessage(tr("Importing") + QStringLiteral("..."), 0);
    QT_EXT::runOnWorker<ReadStations>(
        this, [path] { return readStationDatabase(path); },
        [this, report](const ReadStations& read) {
            m_readingImport = false;
            showStatusText();
            if (!read.error.isEmpty()) {
                QT_EXT::showInformation(read.error);
                return;
            }
            backUpFavoritesDatabase();
            importStationList(read.stations, report);
        });
}

// Stored a batch at a time, the event loop turning in between, so that
// Cancel keeps every batch stored before it.
int Saffrel::importStationList(const QList<Preset::PresetPtr>& stations, bool report)
{
    showCancelButton(true);
    const QDateTime now = QDateTime::currentDateTime();
    const QString total = QString::number(stations.size());
    QList<Preset*> batch;
    int stored = 0;
    bool cancelled = false;
    for (int number = 1; number <= stations.size() && !cancelled; ++number) {
        Preset* station = stations.at(number - 1).data();
        station->setFavorite(true);
        station->setDateAdded(now);
        station->setLogoUrl(QString());
        if (!isFavorite(station->stationId()) && StationsDatabase::isSaveable(station))
            batch.append(station);
        if (batch.size() < kImportBatchSize && number < stations.size())
            continue;
        showStatusMessage(tr("Importing") + QStringLiteral(": %1/%2 (%3)").arg(number).arg(total, station->stationName()),
                          0);
        cancelled = !storeImportBatch(batch, stored);
    }
    showCancelButton(false);
    showStatusText();
    if (stored > 0)
        showImportedFavorites();
    if (report)
        QT_EXT::showInformation(QStringLiteral("%1 %2").arg(stored).arg(stored == 1 ? tr("station imported")
                                                                                    : tr("stations imported")));
    emit signal_stationsImported(stored);
    return stored;
}

// The favourites in memory take the stations too, so that a later import
// skips them before the restart rebuilds the list.
bool Saffrel::storeImportBatch(QList<Preset*>& batch, int& stored)
{
    if (!batch.isEmpty() && StationFavoritesDatabase::instance().saveStations(batch, WindowConstants::kSaveWithUpdate)) {
        for (const Preset* station : qAsConst(batch))
            favoriteStations().addStation(*station);
        stored += batch.size();
    }
    batch.clear();
    QCoreApplication::processEvents();
    return !cancelRequested;
}

// In place of a restart, which would stop what plays: the pane and the
// tray menu take the favourites stored in memory.
void Saffrel::showImportedFavorites()
{
    refreshFavoritesPane(false);
    slot_treeFavsRemoveAll();
}
