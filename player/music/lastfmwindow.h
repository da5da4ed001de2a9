#pragma once

#include <QString>

namespace BASS {
class LastFM;
}

// What the Last.fm clients and dialogs below the main window ask of it:
// its client, the sign-in and the authorisation. GUI thread only.
class LastFMWindow
{
public:
    // The window that runs (AppWindow), null while none does.
    static LastFMWindow* instance();

    // The window's Last.fm client; null without one.
    virtual BASS::LastFM* lastFM() { return nullptr; }
    // The Last.fm sign-in dialog with the user name filled in; false when
    // cancelled. The typed password comes back only as its MD5 text; save
    // is whether the user keeps the login.
    virtual bool askLastFMLogin(QString& userName, QString& passwordHash, bool& save)
    {
        Q_UNUSED(userName)
        Q_UNUSED(passwordHash)
        Q_UNUSED(save)
        return false;
    }
    // A Last.fm radio login was stored.
    virtual void setLastFMLoginStored() {}
    // The web-service authorisation in the browser; on success the session
    // key is stored.
    virtual bool authorizeLastFM() { return false; }

protected:
    LastFMWindow() = default;
    ~LastFMWindow() = default;
    LastFMWindow(const LastFMWindow&) = delete;
    LastFMWindow& operator=(const LastFMWindow&) = delete;
};
