#pragma once

#include <QIcon>

// The program-wide icons of the station lists, menus and the tray. Empty
// until the main window fills them once at start-up (Saffrel::initIcons);
// the two tray icons take the pictures of the chosen tray icon set, and
// every user of them sees a change of set.
extern QIcon g_iconApplication;
extern QIcon g_iconTray;
extern QIcon g_iconTrayRecording;
extern QIcon g_iconStation;
extern QIcon g_iconStationSmall;
extern QIcon g_iconStreamType1;
extern QIcon g_iconStreamType2;
extern QIcon g_iconStreamType3;
extern QIcon g_iconStreamType4;
extern QIcon g_iconStreamType7;
extern QIcon g_iconStreamType8;
extern QIcon g_iconStreamType10;
extern QIcon g_iconGenre;
extern QIcon g_iconPlaying;
extern QIcon g_iconConnecting;
extern QIcon g_iconFailed;
extern QIcon g_iconTick;
extern QIcon g_iconRecordingHover;
extern QIcon g_iconSong;
extern QIcon g_iconScheduled;
extern QIcon g_iconFavorite;
extern QIcon g_iconFavorites;
extern QIcon g_iconRecordingMini;
extern QIcon g_iconPlayerRecord;
