// Status and events for the main window, and the last step of a connect.

#include "player/playback/appstream.h"

#include "player/music/appwindow.h"
#include "player/playback/eventstartrecording.h"
#include "player/playback/eventstatusmess.h"
#include "player/storage/appsettings.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const int kScrobbleDelayMs = 30000;
const int kTrackCompressorGain = 5;

// The queue takes the event over; without a main window it is dropped.
void postToMainWindow(QEvent* event)
{
    if (AppWindow* window = AppWindow::instance())
        QCoreApplication::postEvent(window->eventReceiver(), event);
    else
        delete event;
}

} // namespace

// Sending across threads would run the window's handler on this thread. On
// the window's own thread the handler has run when sendEvent returns.
void AppStream::SendStatusEvent(const QString& text)
{
    AppWindow* window = AppWindow::instance();
    if (!window)
        return;
    QObject* receiver = window->eventReceiver();
    if (QThread::currentThread() != receiver->thread()) {
        postToMainWindow(new EventStatusMess(this, text));
        return;
    }
    EventStatusMess event(this, text);
    QCoreApplication::sendEvent(receiver, &event);
}

// The stream started muted; only a Last.fm or track stream that the main
// window shows is un-muted here, every other one by the main window. A
// Last.fm track comes with its radio address; an ordinary station whose
// address merely holds the Last.fm domain keeps its name and song.
void AppStream::CheckBitrate()
{
    m_listenUrl.clear();
    if (isLastFMStation() && !m_lastFMUrl.isEmpty()) {
        applyTrackSettings();
        SetSong(m_lastFMTrack);
        GetStation().SetName(m_lastFMUrl);
        m_lastFMTrackUrl = m_lastFMTrack.GetURL();
        SendBassEvent(BASS::WM_BASS_METADATA, 0);
        QMetaObject::invokeMethod(&m_lastFMTimer, [this] { m_lastFMTimer.start(kScrobbleDelayMs); });
        continueRecording(m_lastFMRecordOnConnect);
        SendStatusEvent(QString());
    } else if (hasTrackList() || m_isTrack) {
        applyTrackSettings();
        continueRecording(m_trackListRecordOnConnect);
    }
    postToMainWindow(new EventStatusMess(this, QString()));
}

void AppStream::applyTrackSettings()
{
    SetDynamicBoost(AppSettings::instance().GetAutoVolume());
    if (m_dynamicBoost)
        SetCompressor(kTrackCompressorGain);
    if (isCurrentStream())
        MuteChannel(false, -1);
}

// Stop-after-song ends the chain instead.
void AppStream::continueRecording(bool& recordOnConnect)
{
    if (!recordOnConnect)
        return;
    if (m_stopAfterSong) {
        recordOnConnect = false;
        m_stopAfterSong = false;
        return;
    }
    postToMainWindow(new EventStartRecording(this));
}

// Read on the connecting thread too: the window changes its current
// stream only on the GUI thread, and a late answer costs one un-mute.
bool AppStream::isCurrentStream()
{
    AppWindow* window = AppWindow::instance();
    return window && window->isCurrentStream(this);
}
