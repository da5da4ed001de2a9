/*
 * Links the window and the player page in both directions. Commands become script calls, with text
 * arguments passed through scriptString(); reports from the page arrive in the slots and leave as
 * signals. A state change is reported twice, once with its text and once as a notification code.
 */
#include "videoplayer/videoplayerbrowser.h"

#include "videoplayer/playerpluginfactory.h"

#include <QSize>
#include <QWebPage>

namespace {

// States and codes are separate number ranges: Playing is 1 but its code is 3, while state 3 is
// Buffering and gives PageCode. A state must therefore not be sent as a code unchanged.
uint codeOfState(int state)
{
    switch (state) {
    case VideoPlayerBrowser::Playing:
        return VideoPlayerBrowser::PlayingCode;
    case VideoPlayerBrowser::Paused:
        return VideoPlayerBrowser::PausedCode;
    case VideoPlayerBrowser::Ended:
        return VideoPlayerBrowser::EndedCode;
    default:
        return VideoPlayerBrowser::PageCode;
    }
}

} // namespace

VideoPlayerBrowser::VideoPlayerBrowser(QWidget* parent)
    : AppBrowser(parent)
{
}

void VideoPlayerBrowser::usePlayer(const QString& videoSiteUrl, const QString& audioOutput)
{
    // setPluginFactory() does not take ownership of the factory.
    page()->setPluginFactory(new PlayerPluginFactory(videoSiteUrl, audioOutput, page()));
}

void VideoPlayerBrowser::loadPlayer(const QString& videoId)
{
    runJavaScript(QStringLiteral("loadPlayer(%1)").arg(scriptString(videoId)));
}

void VideoPlayerBrowser::startPlayer()
{
    runJavaScript(QStringLiteral("startPlayer()"));
}

void VideoPlayerBrowser::pausePlayer()
{
    runJavaScript(QStringLiteral("pausePlayer()"));
}

void VideoPlayerBrowser::stopPlayer()
{
    runJavaScript(QStringLiteral("stopPlayer()"));
    // Sent second, so that the player is told to stop before it is cleared.
    runJavaScript(QStringLiteral("clearPlayer()"));
}

void VideoPlayerBrowser::resizePlayer(const QSize& size)
{
    runJavaScript(QStringLiteral("resizePlayer(%1,%2)").arg(size.width()).arg(size.height()));
}

void VideoPlayerBrowser::setVolume(int volume)
{
    // The volume goes to the page as given, without a range check here.
    runJavaScript(QStringLiteral("setVideoVolume(%1)").arg(volume));
}

void VideoPlayerBrowser::toggleMute()
{
    runJavaScript(QStringLiteral("toggleMuteVideo()"));
}

void VideoPlayerBrowser::requestVideoTitle(const QString& videoId)
{
    runJavaScript(QStringLiteral("getVideoTitle(%1)").arg(scriptString(videoId)));
}

QString VideoPlayerBrowser::stateText(int state)
{
    switch (state) {
    case Playing:
        return tr("Playing");
    case Paused:
        return tr("Paused");
    case Buffering:
        return tr("Buffering...");
    case Cued:
        return tr("Waiting");
    default:
        // NotStarted, Ended and unknown states have no text; signal_statusChange is still emitted
        // for them, so receivers must accept an empty one.
        return QString();
    }
}

QString VideoPlayerBrowser::errorText(int code)
{
    switch (code) {
    case InvalidId:
        return tr("Invalid video id");
    case NotFound:
        return tr("Video not found");
    case NotAllowed:
        return tr("Video not allowed");
    default:
        // The number of an unknown error still reaches the receiver, with an empty text.
        return QString();
    }
}

void VideoPlayerBrowser::slot_PlayerStateChange(int state)
{
    // Stored before the signals, so that a directly connected receiver reading playerState() sees
    // the new state. For state 2 it gets "Paused", then code 4.
    m_playerState = state;
    emit signal_statusChange(state, stateText(state));
    emit signal_NotifyServer(codeOfState(state));
}

void VideoPlayerBrowser::slot_PlayerError(int code)
{
    emit signal_Error(code, errorText(code));
}

void VideoPlayerBrowser::slot_PlayerUrlChanged(const QString& url)
{
    emit signal_videoChangedUrl(url);
}

void VideoPlayerBrowser::slot_PlayerVideoChanged(const QString& information)
{
    emit signal_videoChanged(information);
}

void VideoPlayerBrowser::slot_PlayerVolumeChanged(int volume)
{
    emit signal_volumeChanged(volume);
}

// Code 0 lets the window enable its Play button.
void VideoPlayerBrowser::onLoadFinished(bool ok)
{
    AppBrowser::onLoadFinished(ok);
    // Sent after a failed load as well. codeOfState() gives the same code for states such as
    // Buffering, so code 0 alone does not prove that a page has just loaded.
    emit signal_NotifyServer(PageCode);
}
