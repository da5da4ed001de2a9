// What the tray shows besides its icon: the pop-up menu of the menu hot key
// with the playing stations in front, and the new-track pop-up with its
// options.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/appaction.h"
#include "player/dialogs/minipanel.h"
#include "player/dialogs/popupinfo.h"
#include "player/dialogs/traymenu.h"
#include "player/dialogs/workareacorner.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "qtextlib/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QFont>

namespace {

// The limit is applied to plain text. In the pop-up the name is cut before it is escaped, as a cut
// afterwards could split an entity: a name with an ampersand as its 50th character would end in
// half of one.
const int kNameLength = 50;
const int kTrayWideOrientation = 1;
const int kTallOrientation = 2;

// The number is only an identity to store and compare; it is not turned back into a pointer.
quint64 addressOf(const AppStream* stream)
{
    return quint64(reinterpret_cast<quintptr>(stream));
}

} // namespace

// Compares the number with the streams active at this moment, so a stream that has ended gives
// null and its old pointer is not followed.
AppStream* Saffrel::playingStreamAt(quint64 address) const
{
    QList<AppStream*> streams;
    m_streamManager.activeStreams(streams, false);
    for (AppStream* stream : qAsConst(streams)) {
        if (addressOf(stream) == address)
            return stream;
    }
    return nullptr;
}

// The station entries live for one showing: they are put in front of the menu's own entries, then
// taken out and deleted before the slot returns.
void Saffrel::slot_popupMenu()
{
    if (!m_trayMenu)
        return;
    AppStream* current = currentStream();
    if (current)
        trayMuteAction->setEnabled(current->GetHChannel() != 0);
    QList<AppStream*> streams;
    m_streamManager.activeStreams(streams, false);
    QList<QAction*> stations;
    for (AppStream* stream : qAsConst(streams)) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico")),
                                   stream->GetStationName(kNameLength), this);
        if (const Preset::PresetPtr cached = PresetCache::find(stream->GetStationID()))
            setPresetActionIcon(action, *cached);
        // The entry holds a number instead of a pointer because the stream may end while the menu
        // is open; playingStreamAt looks it up again after the choice.
        action->setData(addressOf(stream));
        if (stream == current) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        stations.append(action);
    }
    // The separator goes into the same list as the stations so that it is inserted, removed and
    // deleted with them.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    stations.append(separator);
    setMenuMnemonics(stations);
    // Read before the insertion, since the first of the menu's own entries is the anchor. In an
    // empty menu the null anchor makes insertActions append.
    QList<QAction*> before = m_trayMenu->actions();
    m_trayMenu->insertActions(before.isEmpty() ? nullptr : before.first(), stations);
    QAction* chosen = QT_EXT::popupMenuAtCursor(m_trayMenu->actions(), nullptr, -1, -1);
    // The menu's own entries ran their slots already; a station entry's
    // stream may have gone while the menu was open.
    for (QAction* action : qAsConst(stations))
        m_trayMenu->removeAction(action);
    // The choice may also be one of the menu's own entries, which carries no stream address and
    // must not be looked up.
    if (chosen && chosen != separator && stations.contains(chosen)) {
        if (AppStream* stream = playingStreamAt(chosen->data().value<quint64>()))
            setCurrentStream(stream, false);
    }
    // Deleted last, because the chosen entry may be one of these and its data is read just above.
    qDeleteAll(stations);
}

// Names and titles come from the stations: they are text, not markup.
void Saffrel::showNewTrackPopup(AppStream* stream, const QPixmap* logo, bool force)
{
    if (!stream)
        return;
    // Decides two things below: the current station's name is set in italics, and its pop-up is
    // dropped while the mini player shows. Another playing station still gets one.
    const bool current = stream == currentStream();
    if (!force) {
        if (!newTrackMessageOn || !m_trayIcon || isActiveWindow())
            return;
        if (m_miniPanel && !m_miniPanel->isHidden() && current)
            return;
    }
    // Made on first use and kept, so the signal is connected once for each pop-up made.
    if (!m_popupInfo) {
        m_popupInfo = new PopupInfo(this);
        connect(m_popupInfo, &PopupInfo::signal_Activated, this, &Saffrel::slot_popupActivated);
    }
    const QString name = stream->GetStationName(0).left(kNameLength).toHtmlEscaped();
    QString text = QStringLiteral("<b>");
    text += current ? QStringLiteral("<i>%1</i>").arg(name) : name;
    text += QStringLiteral("</b><br>") + stream->GetSongCopy().GetArtistTitle().toHtmlEscaped();
    // The mini player stands in the same corner: a click meant for it would
    // land on the pop-up.
    const bool miniShown = m_miniPanel && m_miniPanel->isVisible();
    placeAtWorkAreaCorner(m_popupInfo, miniShown ? m_miniPanel->frameGeometry() : QRect());
    m_popupInfo->showInfo(logo, text, stream);
}

void Saffrel::showTrayTitle(AppStream* stream)
{
    updateTrayToolTip(stream);
    offerNewTrackPopup(stream);
}

// The stream must not be null: its logo is read before showNewTrackPopup makes its own check.
void Saffrel::offerNewTrackPopup(AppStream* stream)
{
    const QPixmap logo = stream->logoPixmap();
    showNewTrackPopup(stream, &logo, false);
}

void Saffrel::slot_popupActivated(AppStream* stream, QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    // The pop-up can outlive the stream it was shown for, so only the address is used. With Shift
    // held the window is restored even when the stream has gone.
    if (AppStream* open = playingStreamAt(addressOf(stream)))
        setCurrentStream(open, false);
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        restoreWindow();
}

void Saffrel::slot_showNewTrackMessage()
{
    // The flag is the copy that showNewTrackPopup tests, so it has to change together with the
    // setting.
    newTrackMessageOn = AppSettings::instance().ToggleShowNewTrackMessage();
    actionShow_New_Track_Message->setChecked(newTrackMessageOn);
}

void Saffrel::slot_sendToLiveMessenger()
{
    const bool on = AppSettings::instance().ToggleSendToLiveMessenger();
    actionSend_To_Live_Messenger->setChecked(on);
    if (AppStream* current = currentStream())
        current->SetMessengerNowPlaying(on);
}

// The pop-up takes its layout when made: the next one is made anew.
void Saffrel::slot_showNewTrackMessageHorizontally()
{
    AppSettings& settings = AppSettings::instance();
    // A stored 2 becomes 1, and any other value becomes 2, so the setting ends as one of the two
    // whatever it held before.
    const int orientation =
        settings.GetPopupInfoOrientation() == kTallOrientation ? kTrayWideOrientation : kTallOrientation;
    settings.SetPopupInfoOrientation(orientation);
    actionShow_new_track_message_horizontally->setChecked(orientation == kTrayWideOrientation);
    delete m_popupInfo;
    // The null makes showNewTrackPopup create and connect a new pop-up; without it the deleted one
    // would be used.
    m_popupInfo = nullptr;
}
