#pragma once

#include <QObject>

// The main window's taskbar button extras: a thumbnail tool bar whose
// clicks become signals, button states and overlays, and a jump list.
// Linux has no such taskbar interface, so init never succeeds and the
// main window makes none of the six connections; the click dispatch stays
// usable for whatever forwards a button click. GUI thread only.
class TaskBarWin : public QObject
{
    Q_OBJECT
public:
    // Thumbnail button ids, as clicks report them.
    enum ButtonId : int {
        VolumeMuteButton = 100,
        PlayButton = 101,
        RecordButton = 102,
        AddToWishListButton = 103,
        PurchaseTrackButton = 104,
        NextTrackButton = 105,
    };

    explicit TaskBarWin(QObject* parent = nullptr);

    // True once the taskbar interface is set up for the window: never here.
    bool init(quintptr mainWindow);
    bool isInitialized() const { return false; }
    // The number of the shell's "button created" message; 0 before init.
    unsigned int buttonCreatedMessage() const { return 0; }
    // Emits the signal of the button id in the low 16 bits of wParam;
    // always 0, so the message goes on to the default handling.
    long handleButtonClick(quintptr wParam, qintptr lParam);

signals:
    void signal_Record();
    void signal_Play();
    void signal_VolumeMute();
    void signal_AddToWishList();
    void signal_PurchaseTrack();
    void signal_NextTrack();
};
