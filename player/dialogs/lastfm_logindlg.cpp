/*
 * Collects a user name, a password and the choice to keep them. ask() is the complete path: it
 * builds the dialog, fills in the name, runs it modally and reads the fields after OK, while the
 * dialog still exists. The accessors read the widgets directly, so no second copy of the input is
 * held in the class.
 */
#include "player/dialogs/lastfm_logindlg.h"

#include "bassqt/digesthelpers.h"
#include "player/dialogs/labelbold.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>

namespace {

const int kLoginFormSpacing = 6;
const int kLoginFormMargin = 11;
const int kLoginHeadingHeight = 64;

QLineEdit* loginFormEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

LastFM_LoginDlg::LastFM_LoginDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("LastFM_LoginDlgClass"));
    resize(276, 252);
    setMaximumSize(1024, 600);
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setMinimumHeight(kLoginHeadingHeight);
    lblHeading->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    // The four texts go in through one arg() call, so a percent sign in a translated text isn't
    // taken for a place to fill.
    lblHeading->setText(QStringLiteral("<html><style=\"background-color: white;\"></style><center><b>%1 %2</b><br><br>"
                                       "%3<img src=\"%4/last_fm.jpg\"/></center></html>")
                            .arg(tr("Welcome to"), QStringLiteral("Velmora"), tr("Enter your login for LastFM"),
                                 QStringLiteral("qrc:/Saffrel/Resources")));
    // The Tab key follows the order in which widgets are created, not their grid rows: name,
    // password, check box, then the buttons. Moving these lines changes that order.
    teUserName = loginFormEdit(QStringLiteral("teUserName"), this);
    tePassword = loginFormEdit(QStringLiteral("tePassword"), this);
    // This masks only what is displayed; text() still returns the typed characters, which
    // password() relies on.
    tePassword->setEchoMode(QLineEdit::Password);
    chkSavePassword = new QCheckBox(tr("&Save password"), this);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    // Keeping the login is preselected. The save argument of ask() is output only: its incoming
    // value doesn't reach this box.
    chkSavePassword->setChecked(true);
    auto* lblIsItSafe = new QLabel(tr("Is it Safe?"), this);
    lblIsItSafe->setObjectName(QStringLiteral("lblIsItSafe"));
    lblIsItSafe->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    lblIsItSafe->setToolTip(tr("Your password is kept in the desktop's password store"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(kLoginFormSpacing);
    grid->setContentsMargins(kLoginFormMargin, kLoginFormMargin, kLoginFormMargin, kLoginFormMargin);
    // Each pair is a grid row and its widget, and row 5 holds nothing. The two bold captions are
    // created right here with the dialog as parent, which deletes them.
    const std::initializer_list<std::pair<int, QWidget*>> rows = {
        {0, lblHeading},
        {1, new LabelBold(tr("Username"), QStringLiteral("lblUserName"), this)},
        {2, teUserName},
        {3, new LabelBold(tr("Password"), QStringLiteral("lblPassword"), this)},
        {4, tePassword},
        {6, chkSavePassword},
        {7, lblIsItSafe},
        {8, line},
        {9, buttonBox}};
    for (const auto& row : rows)
        grid->addWidget(row.second, row.first, 0);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &LastFM_LoginDlg::slot_Accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &LastFM_LoginDlg::slot_Reject);
    setWindowTitle(tr("Login"));
}

bool LastFM_LoginDlg::ask(QString& userName, QString& passwordHash, bool& save)
{
    LastFM_LoginDlg dialog;
    dialog.setUserName(userName);
    // On Cancel the three arguments keep the values the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The name comes back exactly as typed, with any spaces around it.
    userName = dialog.userName();
    passwordHash = md5HexUtf8(dialog.password());
    save = dialog.savePassword();
    return true;
}

void LastFM_LoginDlg::setUserName(const QString& userName)
{
    teUserName->setText(userName);
}

QString LastFM_LoginDlg::userName() const
{
    return teUserName->text();
}

QString LastFM_LoginDlg::password() const
{
    return tePassword->text();
}

bool LastFM_LoginDlg::savePassword() const
{
    return chkSavePassword->isChecked();
}

// Accepts whatever the fields hold, so ask() can also return true with an empty name or password.
void LastFM_LoginDlg::slot_Accept()
{
    accept();
}

void LastFM_LoginDlg::slot_Reject()
{
    reject();
}
