// A stream's signals wired to the window once per stream object, the busy
// state (Cancel button and busy cursor) and the mute button.

#include "player/mainwindow/saffrel.h"

#include "bassqt/coverart.h"
#include "player/dialogs/appaction.h"
#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "player/services/busycursor.h"
#include "player/services/httplogo.h"
#include "player/storage/appsettings.h"

#include <QDir>
#include <QPointer>

// Prepares a stream for the window and shows two states of the whole window, busy and mute.
// connectStreamSignals resets the stream on each call, but connects its signals and hands it the
// settings once per object, guarded by a flag on the stream; queued slots run later, from the
// window's event loop. showBusy looks at the manager's connecting stream and owns the busy cursor.
// updateMuteButton compares the global mute state with the one last shown, so slot_volumeMute has
// to toggle before it updates.
void Saffrel::connectStreamSignals(AppStream* stream)
{
    stream->Reset();
    if (stream->isSignalsConnected())
        return;
    AppSettings& settings = AppSettings::instance();
    if (BASS::CoverArt* coverArt = stream->GetCoverArt())
        coverArt->SetCacheFolder(QDir(settings.cacheFolder()).filePath(QStringLiteral("Cache")));
    connect(stream, &BASS::BassQt::sig_bassEvent, this, &Saffrel::slot_bassEvent);
    // A line from a connect thread may arrive after its stream has gone.
    connect(stream, &BASS::CBass::sig_logLine, this,
            [this, guarded = QPointer<AppStream>(stream)](const QString& text) { addLogEntry(guarded, text); });
    connect(stream, &BASS::Stream::sig_StreamReady, this, &Saffrel::slot_StreamReady);
    connect(stream, &BASS::Stream::sig_StreamError, this, &Saffrel::slot_StreamError);
    connect(stream, &AppStream::signal_ConnectFinished, this, &Saffrel::slot_bassConnectFinished);
    // Queued, so the slot runs after the code that emitted the signal has returned, not in the
    // middle of it.
    connect(stream, &AppStream::signal_TimedOut, this, &Saffrel::slot_stream_TimedOut, Qt::QueuedConnection);
    connect(stream, &AppStream::signal_Started, this, &Saffrel::slot_streamStarted);
    connect(stream, &AppStream::signal_LastFMCanceled, this, &Saffrel::slot_LastFMCanceled);
    connect(stream, &AppStream::signal_StopRecording, this, &Saffrel::slot_stream_StopRecording);
    // Queued: the stop may close the stream while the streams' tick walks them.
    connect(stream, &AppStream::signal_StopSchedule, this, &Saffrel::slot_stream_StopSchedule, Qt::QueuedConnection);
    connect(stream, &BASS::BassQt::sig_coverArtReady, this, &Saffrel::slot_coverArtReady);
    connect(stream, &AppStream::signal_ConnectURL, this, &Saffrel::slot_ConnectURL, Qt::QueuedConnection);
    connect(stream->httpLogo(), &HttpLogo::signal_logoFound, this, &Saffrel::slot_logoFound);
    const QString messenger = settings.GetLiveMessengerString();
    // An opening brace anywhere in the text makes it a format; text without one is set as a
    // template.
    if (messenger.contains(QLatin1Char('{')))
        stream->SetMessengerFormat(messenger);
    else
        stream->SetMessengerTemplate(messenger);
    // Last, as both text setters switch publishing on.
    stream->SetMessengerNowPlaying(settings.GetSendToLiveMessenger());
    // Without this flag a second call would connect everything again, and each signal would run
    // its slot twice.
    stream->setSignalsConnected(true);
}

void Saffrel::showBusy(bool busy)
{
    // Calls are not counted: one showBusy(false) ends the state, however many showBusy(true) came
    // before. The pointer is cleared so that the next busy state makes a new cursor.
    if (!busy) {
        btCancel->hide();
        delete m_busyCursor;
        m_busyCursor = nullptr;
        return;
    }
    AppStream* stream = m_streamManager.connectingStream();
    // Cancel appears only while a stream that is not a local file is on its way. The busy cursor
    // below does not depend on this and comes in either case.
    if (stream && !stream->IsLocalFile() &&
        (stream->IsConnecting() || stream->IsBusy() || stream->GetStatus() == AppStream::STATUS_CONNECTING || stream->GetStatus() == AppStream::STATUS_DOWNLOADING))
        btCancel->show();
    if (!m_busyCursor)
        m_busyCursor = new BusyCursor;
}

// The mini player shows the volume too.
void Saffrel::updateMuteButton()
{
    const int state = BASS::CBass::GetMuteState();
    // Passed on before the comparison below, because the volume can change while the mute state
    // stays the same.
    if (m_miniPanel)
        m_miniPanel->setVolume(BASS::CBass::GetGlobalStreamVolume(), state);
    if (state == m_shownMuteState)
        return;
    // State 2 alone shows the muted icon; every other state shows the volume icon.
    const QIcon& icon = state == 2 ? m_mutedIcon : m_volumeIcon;
    btVolumeMute->setIcon(icon);
    m_shownMuteState = state;
    if (volumeMuteAction)
        volumeMuteAction->setIcon(icon);
    updateTrayMuteIcon(icon);
}

void Saffrel::slot_volumeMute()
{
    BASS::CBass::ToggleMute();
    updateMuteButton();
    setFocus();
}
