/*
 * Answers property reads from the player's current state and turns bus calls into the player's own
 * signals, so no call changes that state here. The adaptor is made a child of the player it serves
 * and is deleted along with it. OpenUri is the one call that can be refused.
 */
#include "platform/win/mprisplayeradaptor.h"

#include "platform/win/mprisplayer.h"

#include <QDBusConnection>

namespace Win {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisPlayer* player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
}

QString MprisPlayerAdaptor::PlaybackStatus() const
{
    return m_player->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::Metadata() const
{
    return m_player->metadata();
}

double MprisPlayerAdaptor::Volume() const
{
    return m_player->volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // Volume goes on reading the player's value; this only passes on a request. 1.7 goes out as
    // 1.0 and -0.2 as 0.0.
    emit m_player->volumeRequested(qBound(0.0, volume, 1.0));
}

bool MprisPlayerAdaptor::CanGoNext() const
{
    return m_player->canGoNext();
}

bool MprisPlayerAdaptor::CanGoPrevious() const
{
    return m_player->canGoPrevious();
}

void MprisPlayerAdaptor::PlayPause()
{
    emit m_player->playPauseRequested();
}

void MprisPlayerAdaptor::Play()
{
    emit m_player->playRequested();
}

void MprisPlayerAdaptor::Pause()
{
    emit m_player->pauseRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit m_player->stopRequested();
}

void MprisPlayerAdaptor::Next()
{
    emit m_player->nextRequested();
}

void MprisPlayerAdaptor::Previous()
{
    emit m_player->previousRequested();
}

void MprisPlayerAdaptor::OpenUri(const QString& uri, const QDBusMessage& message)
{
    const QString address = m_player->openableUri(uri);
    if (address.isEmpty()) {
        // Takes over the answer to this call, so that Qt does not send its own empty success reply
        // besides the error.
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("Velmora cannot open this address: %1").arg(uri)));
        return;
    }
    emit m_player->openRequested(address);
}

} // namespace Win
