// The directory account of the window: signing in at start-up (or starting
// without an account while the service cannot be reached), a new account,
// a new password and signing out.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/loginwidgetdlg.h"
#include "player/dialogs/newpassworddlg.h"
#include "player/dialogs/newuserdlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "qtextlib/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QUrl>

namespace {

const int kReachTimeoutMs = 5000;

} // namespace

// Only a service that answers can refuse a sign-in; without one the local
// lists, recordings and schedules still work. The event loop turns while
// the directory is asked; the start-up goes on with the answer.
void Saffrel::askDirectoryForAccount()
{
    connect(&m_directoryProbe, &DirectoryProbe::signal_answered, this, &Saffrel::slot_directoryAnswered,
            Qt::UniqueConnection);
    m_directoryProbe.start(QUrl(AppSettings::directoryBaseUrl()), kReachTimeoutMs);
}

void Saffrel::slot_directoryAnswered(bool reachable)
{
    m_offline = !reachable;
    if (reachable && !signInAtStart())
        return;
    finishStartUp();
}

// False when the program ends: the service is there and no one signed in.
bool Saffrel::signInAtStart()
{
    slot_signIn();
    if (AppSettings::instance().isSignedIn())
        return true;
    QCoreApplication::exit(0);
    return false;
}

// The form has no sign-in entry: signing in is offered by the start-up.
void Saffrel::connectAccountActions()
{
    connect(actionSign_out, &QAction::triggered, this, &Saffrel::slot_signOut);
    connect(actionCreate_new_user, &QAction::triggered, this, &Saffrel::slot_createNewUser);
    connect(actionChange_your_password, &QAction::triggered, this, &Saffrel::slot_changePassword);
}

// The account shows at once, also when the restart is declined.
void Saffrel::slot_signIn()
{
    LoginWidgetDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showAccount();
    askRestart(false, true);
}

void Saffrel::slot_createNewUser()
{
    NewUserDlg dialog(this);
    dialog.clearHelp();
    dialog.exec();
}

// The settings keep no password: after a restart the old password is typed
// again in the sign-in before the new one. A changed password signs the
// account out, which the window shows at once, as after a sign-in.
void Saffrel::slot_changePassword()
{
    if (AppSettings::instance().isSignedIn() && !NewPasswordDlg::canChangePassword()) {
        LoginWidgetDlg signIn(this);
        if (signIn.exec() != QDialog::Accepted)
            return;
        showAccount();
    }
    NewPasswordDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showAccount();
    askRestart(false, true);
}

void Saffrel::slot_signOut()
{
    if (QT_EXT::askYesNo(tr("Are you sure you want to sign out?")) != QMessageBox::Yes)
        return;
    AppSettings::instance().setAccount(QString(), QString());
    BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
    showAccount();
    askRestart(false, true);
}

void Saffrel::showAccount()
{
    favoriteStations().load();
    updateUserInfo();
    updateAccountActions();
}

QString Saffrel::offlineNotice() const
{
    return m_offline ? tr("The station directory could not be reached; Velmora runs without an account.")
                     : QString();
}
