// Connecting an address or a file.

#include "bassqt/basscpp.h"

namespace BASS {

QString CBass::GetURL()
{
    return m_url;
}

void CBass::OnConnectFailed()
{
    SendBassEvent(WM_BASS_CONNECT_FAILED, 0);
}

// The connect routines come with issue 8; until then nothing connects.
bool CBass::ConnectFile(const QString&, DWORD, bool)
{
    return false;
}

bool CBass::ConnectURL(const QString&, DWORD)
{
    return false;
}

bool CBass::ConnectURLList(const QStringList&, bool, int)
{
    return false;
}

bool CBass::OpenDecodeFile(const QString&)
{
    return false;
}

void CBass::OnStreamConnected()
{
}

} // namespace BASS
