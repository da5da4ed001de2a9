/*
 * Runs two tasks over one form: signing in, and asking for a mail when the password is forgotten.
 * setMode decides which fields show, and slot_CheckUser sends the one main button to signIn or
 * sendForgottenPassword by that mode. signIn collects the fields into m_account, has the service
 * check them and takes the user id out of the answer's text. Once such an id is found, the account
 * is kept as the library's user, its id and name go to the settings, and the dialog is accepted.
 */
#include "player/dialogs/loginwidgetdlg.h"

#include "bassqt/digesthelpers.h"
#include "player/services/accountforms.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

const int kWidth = 437;
const int kMinimumHeight = 215;
const int kMaximumHeight = 245;
const int kPasswordWidth = 100;
const QString kUserIdWord = QStringLiteral("userid");

// Blank here means space or tab; a line break counts as part of a word.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

LoginWidgetDlg::LoginWidgetDlg(QWidget* parent)
    : QDialog(parent)
    , m_account(BASS::BaseRadioAPI::getUser())
{
    buildForm();
    teUserName->setEditText(m_account.userName);
    connect(btSignIn, &QPushButton::clicked, this, &LoginWidgetDlg::slot_CheckUser);
    connect(btForgotPassword, &QPushButton::clicked, this, &LoginWidgetDlg::slot_ForgotPassword);
    connect(btBack, &QPushButton::clicked, this, &LoginWidgetDlg::slot_Back);
    connect(btClose, &QPushButton::clicked, this, &LoginWidgetDlg::slot_Close);
    setMode(SignInMode);
}

// The user name and password fields show in both modes; only the email row and Back come and go.
// The form must be built first.
void LoginWidgetDlg::setMode(int mode)
{
    m_mode = mode;
    const bool forgotten = mode == ForgotPasswordMode;
    for (QWidget* widget : std::initializer_list<QWidget*>{lblEmail, teEmail, btBack})
        widget->setVisible(forgotten);
    btSignIn->setText(forgotten ? tr("&Send") : tr("&Sign in"));
    if (forgotten) {
        teEmail->setFocus();
        return;
    }
    teUserName->setFocus();
    showStatus(tr("Sign in with the user name and the password of your account."), false);
}

void LoginWidgetDlg::slot_ForgotPassword()
{
    teEmail->setText(teUserName->currentText());
    setMode(ForgotPasswordMode);
}

void LoginWidgetDlg::slot_Back()
{
    setMode(SignInMode);
}

void LoginWidgetDlg::buildForm()
{
    setObjectName(QStringLiteral("LoginWidgetClass"));
    setWindowTitle(tr("Sign in"));
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    setMaximumHeight(kMaximumHeight);
    teUserName = new QComboBox(this);
    teUserName->setEditable(true);
    tePassword = new QLineEdit(this);
    tePassword->setEchoMode(QLineEdit::Password);
    tePassword->setMinimumWidth(kPasswordWidth);
    rememberCheck = new QCheckBox(tr("Remember my password"), this);
    rememberCheck->setChecked(true);
    btForgotPassword = new QPushButton(tr("Forgot your password?"), this);
    lblEmail = new QLabel(tr("Email Address:"), this);
    teEmail = new QLineEdit(this);
    btBack = new QPushButton(tr("Back"), this);
    lblHelp = new QLabel(this);
    lblHelp->setWordWrap(true);
    btSignIn = new QPushButton(tr("&Sign in"), this);
    // Enter presses this button in either mode, and slot_CheckUser picks the task.
    btSignIn->setDefault(true);
    btClose = new QPushButton(tr("&Close"), this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Username:"), teUserName);
    fields->addRow(tr("Password:"), tePassword);
    fields->addRow(QString(), rememberCheck);
    fields->addRow(QString(), btForgotPassword);
    fields->addRow(lblEmail, teEmail);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btBack);
    buttons->addStretch();
    buttons->addWidget(btSignIn);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblHelp);
    layout->addLayout(buttons);
}

// Blanks around the password are dropped too, so " x1 " is checked as "x1".
void LoginWidgetDlg::readFields()
{
    m_account.userName = teUserName->currentText().trimmed();
    m_account.password = tePassword->text().trimmed();
}

void LoginWidgetDlg::showStatus(const QString& text, bool error)
{
    AccountForms::showStatus(lblHelp, text, error);
}

// Takes the first "UserID" in any case, goes to the end of that word and cuts out the next one.
// "UserID: 42 ok" matches at 0, steps over six letters and the colon to 7, skips the blank to 8
// and returns the two characters before 10. "Invalid UserID or password" would give "or". With
// nothing after the word the result is empty.
QString LoginWidgetDlg::userIdFromMessage(const QString& message)
{
    int at = message.indexOf(kUserIdWord, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    at += kUserIdWord.size();
    while (at < message.size() && !isBlank(message.at(at)))
        ++at;
    while (at < message.size() && isBlank(message.at(at)))
        ++at;
    int end = at;
    while (end < message.size() && !isBlank(message.at(end)))
        ++end;
    return message.mid(at, end - at);
}

void LoginWidgetDlg::slot_CheckUser()
{
    if (m_mode == ForgotPasswordMode)
        sendForgottenPassword();
    else
        signIn();
}

// The check runs with the candidate as the user; the user signed in before
// is back afterwards whatever the answer.
void LoginWidgetDlg::signIn()
{
    BrontalRadioAPI api;
    readFields();
    if (m_account.userName.isEmpty()) {
        teUserName->setFocus();
        return;
    }
    if (m_account.password.isEmpty()) {
        tePassword->setFocus();
        return;
    }
    // Must follow readFields, as the hash has to match the trimmed password just read.
    m_account.passwordHash = md5HexUtf8(m_account.password);
    showStatus(tr("Checking") + QStringLiteral("..."), false);
    const bool completed = api.checkUserLogin(m_account, false);
    showStatus(QString(), false);
    m_lastMessage = api.lastMessage();
    // Without a completed check there is no verdict: the dialog stays open with an empty status
    // line, and lastMessage() keeps what the api reported.
    if (!completed)
        return;
    // A refusal may name the user id too ("Invalid UserID or password").
    const QString userId = api.lastCode() == 2 ? QString() : userIdFromMessage(m_lastMessage);
    // Code 2 lands here as well, since its user id was left empty above.
    if (userId.isEmpty()) {
        showStatus(m_lastMessage + QStringLiteral(": ") + tr("the service returned no valid user id."), true);
        return;
    }
    m_account.userId = userId;
    // From here the sign-in lasts; the check itself had put the former user back.
    BASS::BaseRadioAPI::setUser(m_account);
    AppSettings::instance().setAccount(m_account.userId, m_account.userName);
    accept();
}

void LoginWidgetDlg::sendForgottenPassword()
{
    const QString email = teEmail->text().trimmed();
    if (!AccountForms::isEmailAddress(email)) {
        teEmail->setFocus();
        return;
    }
    // The request carries the address as the user name of a separate account, so m_account is
    // untouched.
    BASS::BaseRadioAPI::User account;
    account.userName = email;
    BrontalRadioAPI api;
    if (!api.requestNewPassword(account))
        return;
    // Code 2 is a refusal here too; the dialog stays open for another try.
    if (api.lastCode() == 2) {
        QT_EXT::showInformation(api.lastMessage());
        return;
    }
    QT_EXT::showInformation(
        tr("Instructions on how to reset your password have been sent to the email address specified."));
    // Rejected although the request went through, because accepted means signed in.
    reject();
}

void LoginWidgetDlg::slot_Close()
{
    reject();
}
