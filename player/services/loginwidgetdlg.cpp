/*
 * Builds the sign-in window and runs the check behind its button. The field texts go into
 * m_account, the directory client puts them to the service, and the service's message decides the
 * outcome. A message that holds the user id word makes the account the radio library's user, saves
 * its id and name and closes the dialog as accepted. A blank field, a check that did not complete
 * or a message without that word leaves the dialog open for another try.
 */
#include "player/services/loginwidgetdlg.h"

#include "bassqt/digesthelpers.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kWidth = 437;
const int kMinimumHeight = 215;
const int kMaximumHeight = 245;
const int kPasswordWidth = 100;
const QString kUserIdWord = QStringLiteral("userid");

// Only a space and a tab end a word, so punctuation stays part of it: from "UserID: 12, ok" the
// word taken is "12,".
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

LoginWidgetDlg::LoginWidgetDlg(QWidget* parent)
    : QDialog(parent)
    , m_account(BASS::BaseRadioAPI::getUser())
{
    // Must come first, as the lines below use the widgets it makes. The name of the current user
    // is then offered in the editable box.
    buildForm();
    teUserName->setEditText(m_account.userName);
    teUserName->setFocus();
    connect(btSignIn, &QPushButton::clicked, this, &LoginWidgetDlg::slot_CheckUser);
    connect(btClose, &QPushButton::clicked, this, &LoginWidgetDlg::slot_Close);
    showStatus(tr("Sign in with the user name and the password of your account."), false);
}

// The dialog is the parent of the widgets and of the outer layout, which takes over the two inner
// layouts when they are added, so nothing here needs deleting by hand.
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
    lblHelp = new QLabel(this);
    lblHelp->setWordWrap(true);
    btSignIn = new QPushButton(tr("&Sign in"), this);
    btSignIn->setDefault(true);
    btClose = new QPushButton(tr("&Close"), this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Username:"), teUserName);
    fields->addRow(tr("Password:"), tePassword);
    fields->addRow(QString(), rememberCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSignIn);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblHelp);
    layout->addLayout(buttons);
}

void LoginWidgetDlg::readFields()
{
    // The password is trimmed like the name, so blanks typed around either are neither checked nor
    // hashed.
    m_account.userName = teUserName->currentText().trimmed();
    m_account.password = tePassword->text().trimmed();
}

void LoginWidgetDlg::showStatus(const QString& text, bool error)
{
    lblHelp->setStyleSheet(error ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    lblHelp->setText(text);
}

// Finds the keyword in any case, skips what is attached to it, then the blanks, and takes the next
// word: "Welcome, UserID= 1234 ok" gives "1234". When no blank follows the keyword, as in
// "UserID=1234", the first loop runs to the end and the result is empty.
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

// The check runs with the candidate as the user; the user signed in before
// is back afterwards whatever the answer.
void LoginWidgetDlg::slot_CheckUser()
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
    // Needs the trimmed password, so it follows readFields, and it precedes the check, which gets
    // the whole account.
    m_account.passwordHash = md5HexUtf8(m_account.password);
    showStatus(tr("Checking") + QStringLiteral("..."), false);
    const bool completed = api.checkUserLogin(m_account, false);
    showStatus(QString(), false);
    // Kept before the result is looked at, so lastMessage has the client's text after a check that
    // did not complete too.
    m_lastMessage = api.lastMessage();
    if (!completed)
        return;
    if (!m_lastMessage.contains(kUserIdWord, Qt::CaseInsensitive)) {
        showStatus(m_lastMessage + QStringLiteral(": ") + tr("the service returned no valid user id."), true);
        return;
    }
    // The id is filled in before the account is handed on, since both the library's user and the
    // settings take it from m_account.
    m_account.userId = userIdFromMessage(m_lastMessage);
    BASS::BaseRadioAPI::setUser(m_account);
    AppSettings::instance().setAccount(m_account.userId, m_account.userName);
    accept();
}

void LoginWidgetDlg::slot_Close()
{
    reject();
}
