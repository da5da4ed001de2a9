/*
 * Collects an address and a password, checks them here and then asks the directory service for an
 * account. checkFields stops at the first problem, names it in the help label and moves the focus
 * to a field. slot_Accepted goes on once that check passed, and a refusal by the service lands in
 * the same label. On success a message box comes first, then the dialog closes as accepted.
 */
#include "player/dialogs/newuserdlg.h"

#include "player/services/accountforms.h"
#include "player/services/brontalradioapi.h"
#include "qtextlib/messageboxes.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QSize kUserDlgSize(326, 205);
const int kShortestPassword = 6;

} // namespace

NewUserDlg::NewUserDlg(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    connect(btOkBox, &QDialogButtonBox::accepted, this, &NewUserDlg::slot_Accepted);
    connect(btOkBox, &QDialogButtonBox::rejected, this, &NewUserDlg::reject);
    clearHelp();
    teEmail->setFocus();
}

void NewUserDlg::buildForm()
{
    setObjectName(QStringLiteral("NewUserDialog"));
    setWindowTitle(tr("User Information"));
    setWindowIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Network.ico")));
    setFixedSize(kUserDlgSize);
    teEmail = new QLineEdit(this);
    tePassword = new QLineEdit(this);
    tePassword->setEchoMode(QLineEdit::Password);
    tePasswordAgain = new QLineEdit(this);
    tePasswordAgain->setEchoMode(QLineEdit::Password);
    lblHelp = new QLabel(this);
    // The dialog's size is fixed, so a long or two-line status has to wrap instead of widening the
    // window.
    lblHelp->setWordWrap(true);
    btOkBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Email Address:"), teEmail);
    fields->addRow(tr("Required Password:"), tePassword);
    fields->addRow(tr("Retype Password:"), tePasswordAgain);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblHelp);
    layout->addWidget(btOkBox);
}

void NewUserDlg::clearHelp()
{
    lblHelp->clear();
}

void NewUserDlg::showStatus(const QString& text, bool error)
{
    AccountForms::showStatus(lblHelp, text, error);
}

void NewUserDlg::closeEvent(QCloseEvent* event)
{
    // QDialog's own handler would call reject(), which emits rejected(). It is left out on purpose
    // here: accepting the event is enough to let the window close.
    event->accept();
}

bool NewUserDlg::checkFields()
{
    const QString email = teEmail->text();
    const QString password = tePassword->text();
    if (password.isEmpty() || !AccountForms::isEmailAddress(email)) {
        showStatus(tr("You must enter all relevant information."), true);
        (email.isEmpty() ? teEmail : tePassword)->setFocus();
        return false;
    }
    // Five characters are refused and six pass. The empty password was already caught above with a
    // different message.
    if (password.size() < kShortestPassword) {
        showStatus(tr("Password is too short"), true);
        tePassword->setFocus();
        return false;
    }
    // Compared last, so the user is not asked to retype a password that is too short anyway.
    if (tePasswordAgain->text() != password) {
        showStatus(tr("Passwords do not match"), true);
        tePassword->setFocus();
        return false;
    }
    return true;
}

// The texts go as typed: blanks around them are the user's.
void NewUserDlg::slot_Accepted()
{
    if (!checkFields())
        return;
    showStatus(tr("Verifying") + QStringLiteral("..."), false);
    BrontalRadioAPI api;
    BASS::BaseRadioAPI::User account;
    account.userName = teEmail->text();
    account.password = tePassword->text();
    // Works on the same account record that createUser sends next, so it has to come first.
    api.getPublicIp(account);
    if (!api.createUser(account))
        return;
    // Code 2 is the service's refusal. The dialog stays open and the fields keep their text, so
    // another address can be tried at once.
    if (api.lastCode() == 2) {
        showStatus(tr("Failed to create new user. ") + QLatin1Char('\n')
                       + tr("The email address is probably already in use."),
                   true);
        return;
    }
    QT_EXT::showInformation(tr("You were successfully registered and an email has been sent with your login "
                               "details. Please check your email (including your spam folder) and sign in."));
    accept();
}
