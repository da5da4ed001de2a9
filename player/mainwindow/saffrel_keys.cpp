// The window's keyboard and mouse wheel: favourites by number, stream and
// pane switching, volume and the keyboard-shortcut actions.

#include "player/mainwindow/saffrel.h"

#include "bassqt/basscpp.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/stationevents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSlider>
#include <QWheelEvent>

namespace {

// Turns key presses, shortcut actions and the mouse wheel into player commands. keyPressEvent and
// runShortcutAction both end in runKey, which tries the random station, the favourites by digit,
// the Ctrl keys and last the keys that work with or without Ctrl. A true result means the key is
// consumed; on false keyPressEvent hands the event to QWidget. The wheel takes its own path and
// moves the volume slider while Ctrl is held.
const int kVolumeStep = 5;
const int kFineVolumeStep = 1;

} // namespace

void Saffrel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    qCDebug(lcWindow) << "Saffrel::keyPressEvent key=" << key;
    if (runKey(key, event->modifiers())) {
        event->accept();
        return;
    }
    qCDebug(lcWindow) << "QMainWindow::keyPressEvent key=" << key;
    QWidget::keyPressEvent(event);
}

// True when the key is consumed.
bool Saffrel::runKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Tested before the Ctrl keys, because runControlKey does not look at Shift and would take
    // Ctrl+Shift+R for the recording command.
    if (control && shift && key == Qt::Key_R) {
        playRandomStation(false);
        return true;
    }
    // Digits on the keypad work without Ctrl, those of the main row only with it. The Qt codes of
    // the digits are consecutive, so Key_7 - Key_0 gives 7.
    if ((control || keypad) && key >= Qt::Key_0 && key <= Qt::Key_9) {
        playFavoriteByNumber(key - Qt::Key_0);
        return true;
    }
    if (control && runControlKey(key))
        return true;
    // Ctrl combinations that runControlKey declines arrive here too, which is how Ctrl+F2 and the
    // fine volume steps are reached.
    return runAnyModifierKey(key, control);
}

// 1 to 9: the favourite of that number in name order; 0 or a number
// without a favourite opens the numbered favourites menu instead.
void Saffrel::playFavoriteByNumber(int digit)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FavoriteStations::PresetList stations;
    favoriteStations().sortedStations(stations, true);
    const bool found = digit > 0 && digit <= stations.size();
    // Digit 3 plays the station at index 2. The event is posted, so the connection starts only
    // after this key has been handled; Qt's event queue owns and deletes the event.
    if (found)
        QCoreApplication::postEvent(this, new EventConnectPreset(*stations.at(digit - 1), 0, false));
    QApplication::restoreOverrideCursor();
    if (!found)
        showFavoritesKeyMenu(this, QCursor::pos());
}

bool Saffrel::runControlKey(int key)
{
    // The favourites pane gets the first chance at a Ctrl key; what it takes never reaches the
    // commands below.
    if (runFavoritesPaneKey(key))
        return true;
    switch (key) {
    case Qt::Key_S:
        stopStreams(false, true);
        break;
    case Qt::Key_P:
        togglePlay(false);
        break;
    case Qt::Key_R:
        slot_Record();
        break;
    case Qt::Key_M:
        slot_volumeMute();
        break;
    case Qt::Key_L:
        AppSettings::instance().SetShowLogosFavList(!AppSettings::instance().GetShowLogosFavList());
        break;
    case Qt::Key_F:
        showPane(TreeTabsFrame::FavoritesPane, true);
        break;
    case Qt::Key_H:
        showRecentStationsKeyMenu(this, QCursor::pos());
        break;
    // Consumed without any action.
    case Qt::Key_Q:
        break;
    case Qt::Key_W:
        showSearchResultList(0);
        break;
    case Qt::Key_Z:
    case Qt::Key_Less:
        showPreviousPane();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        slot_PrevStream();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        slot_NextStream();
        break;
    default:
        return false;
    }
    return true;
}

bool Saffrel::runAnyModifierKey(int key, bool control)
{
    switch (key) {
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Enter is consumed only while the favourites pane is current; elsewhere it goes on to
        // QWidget.
        return currentPaneType() == TreeTabsFrame::FavoritesPane;
    case Qt::Key_Escape:
        showBusy(false);
        emit StationEvents::instance().requestsCancelled();
        // Escape does its work and still reports false, so that keyPressEvent also passes it on to
        // QWidget.
        return false;
    case Qt::Key_F2:
        if (control)
            slot_PrevStream();
        else
            slot_NextStream();
        return true;
    case Qt::Key_F3:
        slot_lblStatusMouseLeftButton(nullptr, QPoint());
        return true;
    case Qt::Key_Space:
        togglePauseOfFile();
        return true;
    case Qt::Key_F7:
        slot_volumeMute();
        return true;
    case Qt::Key_F8:
        changeVolumeBy(control ? -kFineVolumeStep : -kVolumeStep);
        return true;
    case Qt::Key_F9:
        changeVolumeBy(control ? kFineVolumeStep : kVolumeStep);
        return true;
    default:
        return false;
    }
}

// Network streams are never paused.
void Saffrel::togglePauseOfFile()
{
    AppStream* current = currentStream();
    if (current && current->IsLocalFile())
        current->TogglePause();
}

void Saffrel::changeVolumeBy(int step)
{
    // Counts from the volume BASS reports, not from the slider: from 50, F9 leads to 55 and
    // Ctrl+F9 to 51.
    setVolumeChanged(BASS::CBass::GetGlobalStreamVolume() + step, true);
}

void Saffrel::wheelEvent(QWheelEvent* event)
{
    if (!isControlHeld()) {
        QWidget::wheelEvent(event);
        return;
    }
    // angleDelta is in eighths of a degree and a usual wheel notch is 15 degrees: 120 / 8 / 15
    // gives 1 step, -240 gives -2. The integer division turns anything below a full notch into 0.
    const int steps = event->angleDelta().y() / 8 / 15;
    if (sldVolume)
        sldVolume->setValue(sldVolume->value() + steps);
    event->accept();
}

// The shortcut actions hold the window's own keys (F2, F3, F7, F8, ...) by
// default and take them before the key handling sees them, so each runs
// the command of its default key; action 5 is F9, the volume up.
void Saffrel::runShortcutAction(int action)
{
    const QKeySequence keys(AppSettings::defaultKeyboardShortcut(action));
    if (keys.isEmpty())
        return;
    const int combination = keys[0];
    // Only a held Ctrl is added to the default key's own modifiers, so action 5 run with Ctrl down
    // raises the volume by 1 instead of 5.
    const Qt::KeyboardModifiers held = QApplication::keyboardModifiers() & Qt::ControlModifier;
    runKey(combination & ~Qt::KeyboardModifierMask, Qt::KeyboardModifiers(combination & Qt::KeyboardModifierMask) | held);
}
