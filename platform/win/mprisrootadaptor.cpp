/*
 * Answers the identity properties from the player's own data and passes Raise on as a signal,
 * leaving it to the receiver to show the window.
 */
#include "platform/win/mprisrootadaptor.h"

#include "platform/win/mprisplayer.h"

namespace Win {

MprisRootAdaptor::MprisRootAdaptor(MprisPlayer* player)
    : QDBusAbstractAdaptor(player)
    , m_player(player)
{
}

QString MprisRootAdaptor::DesktopEntry() const
{
    return m_player->desktopEntry();
}

QStringList MprisRootAdaptor::SupportedUriSchemes() const
{
    return m_player->supportedUriSchemes();
}

QStringList MprisRootAdaptor::SupportedMimeTypes() const
{
    return m_player->supportedMimeTypes();
}

void MprisRootAdaptor::Raise()
{
    emit m_player->raiseRequested();
}

} // namespace Win
