// The program-wide icons and the tray icon sets.

#include "player/mainwindow/saffrel.h"

#include "player/music/appicons.h"
#include "player/mainwindow/windowconstants.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QMenu>

// Holds the icons shared across the program as globals and fills them from the resource files.
// initIcons loads the stored tray set first, through setTrayIconSet, then walks kIconFiles and
// loads each icon that is still null. The two tray icons stay out of that table because
// setTrayIconSet replaces their pictures on every call. Until these functions have run, the
// globals are null icons.
QIcon g_iconApplication;
QIcon g_iconTray;
QIcon g_iconTrayRecording;
QIcon g_iconStation;
QIcon g_iconStationSmall;
QIcon g_iconStreamType1;
QIcon g_iconStreamType2;
QIcon g_iconStreamType3;
QIcon g_iconStreamType4;
QIcon g_iconStreamType7;
QIcon g_iconStreamType8;
QIcon g_iconStreamType10;
QIcon g_iconGenre;
QIcon g_iconPlaying;
QIcon g_iconConnecting;
QIcon g_iconFailed;
QIcon g_iconTick;
QIcon g_iconRecordingHover;
QIcon g_iconSong;
QIcon g_iconScheduled;
QIcon g_iconFavorite;
QIcon g_iconFavorites;
QIcon g_iconRecordingMini;
QIcon g_iconPlayerRecord;

namespace {

const QSize kSmall(16, 16);

struct IconFile
{
    QIcon* icon;
    const char* file;
    // True asks for the picture at 16 by 16; false passes an empty QSize, which requests no
    // particular size.
    bool small;
};

const IconFile kIconFiles[] = {
    {&g_iconApplication, "Application.ico", true},
    {&g_iconStation, "RadioStation.png", false},
    {&g_iconStationSmall, "RadioStation.ico", true},
    {&g_iconStreamType1, "mp3_stream.png", true},
    {&g_iconStreamType7, "mp3_stream.png", true},
    {&g_iconStreamType2, "wmp.ico", true},
    {&g_iconStreamType3, "aacplus.ico", true},
    {&g_iconStreamType4, "Ogg.ico", true},
    {&g_iconStreamType8, "ie_small.png", true},
    {&g_iconStreamType10, "ie_small.png", true},
    {&g_iconGenre, "Genre.png", true},
    {&g_iconPlaying, "speaker_medium_16.png", true},
    {&g_iconConnecting, "connecting.ico", true},
    {&g_iconFailed, "failed.ico", true},
    {&g_iconTick, "tick.png", true},
    {&g_iconRecordingHover, "Recording_Hover.png", true},
    {&g_iconSong, "song.png", false},
    {&g_iconScheduled, "scheduled.png", false},
    {&g_iconFavorite, "favorites.ico", false},
    {&g_iconFavorites, "Favorites.png", false},
    {&g_iconRecordingMini, "Recording_Mini.png", false},
    {&g_iconPlayerRecord, "PlayerRecord.png", false},
};

// Normal and recording picture of each tray icon set; set 1 for any number
// but 2, 3 and 4.
struct TraySet
{
    const char* normal;
    const char* recording;
};

TraySet traySet(int set)
{
    switch (set) {
    case 2:
        return {"Speaker.ico", "Speaker_rec.png"};
    case 3:
        return {"Saffrel.ico", "Saffrel_rec.png"};
    case 4:
        return {"TrayIcon1.ico", "TrayIcon1_Rec.ico"};
    default:
        return {"Application.ico", "TrayIcon1_Rec.ico"};
    }
}

void setSmallPicture(QIcon& icon, const char* file)
{
    // addFile adds to the pictures an icon already has, so the icon is emptied first; otherwise
    // the previous set's picture would stay beside the new one.
    icon = QIcon();
    icon.addFile(WindowConstants::kResources + QLatin1String(file), kSmall);
}

} // namespace

void Saffrel::initIcons()
{
    setTrayIconSet(AppSettings::instance().GetTrayIconID());
    for (const IconFile& entry : kIconFiles) {
        // A repeated call leaves loaded icons alone, since addFile would add the same file to them
        // again.
        if (!entry.icon->isNull())
            continue;
        entry.icon->addFile(WindowConstants::kResources + QLatin1String(entry.file), entry.small ? kSmall : QSize());
    }
}

void Saffrel::setTrayIconSet(int set)
{
    const TraySet pictures = traySet(set);
    setSmallPicture(g_iconTray, pictures.normal);
    setSmallPicture(g_iconTrayRecording, pictures.recording);
    updateTrayIcon(currentStream());
    // The check mark follows the stored setting, not the argument, so a new set number must be
    // stored before this call for the menu to show it.
    if (trayIconMenu)
        checkActionByData(trayIconMenu, AppSettings::instance().GetTrayIconID());
}
