/*
 * Builds a small form with one password field and, on OK, asks the directory service for the
 * change. slot_Accepted goes through the sign-in check, the request, the service's answer and the
 * clearing of the stored account. The last stage alone closes the dialog; an earlier return leaves
 * it open with the typed text.
 */
#include "player/dialogs/newpassworddlg.h"

#include "bassqt/digesthelpers.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QSize kPasswordDlgSize(253, 89);

} // namespace

NewPasswordDlg::NewPasswordDlg(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    connect(btOkBox, &QDialogButtonBox::accepted, this, &NewPasswordDlg::slot_Accepted);
    connect(btOkBox, &QDialogButtonBox::rejected, this, &NewPasswordDlg::reject);
}

void NewPasswordDlg::buildForm()
{
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(tr("User Information"));
    setWindowIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Saffrel.ico")));
    resize(kPasswordDlgSize);
    setMaximumSize(kPasswordDlgSize);
    tePassword = new QLineEdit(this);
    tePassword->setEchoMode(QLineEdit::Password);
    btOkBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    btOkBox->setCenterButtons(false);
    auto* fields = new QFormLayout;
    fields->addRow(tr("New Password:"), tePassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(btOkBox);
}

// The settings keep no password, so the old one's digest is known only
// after a sign-in in this run.
bool NewPasswordDlg::canChangePassword()
{
    return AppSettings::instance().isSignedIn() && !BASS::BaseRadioAPI::getUser().passwordHash.isEmpty();
}

void NewPasswordDlg::slot_Accepted()
{
    if (!canChangePassword()) {
        QT_EXT::showInformation(tr("You must be signed in to use this option"));
        return;
    }
    BASS::BaseRadioAPI::User account;
    account.userName = AppSettings::instance().accountUserId();
    // The service gets both digests: the old password's from this run's sign-in, and below it the
    // MD5 hex of the new text.
    account.accountText0 = BASS::BaseRadioAPI::getUser().passwordHash;
    account.password = tePassword->text();
    account.accountText1 = md5HexUtf8(account.password);
    BrontalRadioAPI api;
    if (!api.changePassword(account))
        return;
    // A call that went through can still carry a refusal: code 2 comes with the service's own
    // message, and the dialog stays open for another try.
    if (api.lastCode() == 2) {
        QT_EXT::showInformation(api.lastMessage());
        return;
    }
    QT_EXT::showInformation(tr("Password has been changed"));
    // The settings and the API class each hold a part of the old sign-in, so both are reset before
    // the dialog closes.
    AppSettings::instance().setAccount(QString(), QString());
    BASS::BaseRadioAPI::forgetPassword();
    accept();
}
