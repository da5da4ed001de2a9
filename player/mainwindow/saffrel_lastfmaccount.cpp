/*
 * Hands the Last.fm login question to its dialog and reports a stored login as logged in.
 */
#include "player/dialogs/lastfm_logindlg.h"
#include "player/mainwindow/saffrel.h"

bool Saffrel::askLastFMLogin(QString& userName, QString& passwordHash, bool& save)
{
    return LastFM_LoginDlg::ask(userName, passwordHash, save);
}

void Saffrel::setLastFMLoginStored()
{
    setLastFMLoggedIn(true);
}
