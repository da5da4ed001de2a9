#pragma once

#include "bassqt/baseradioapi.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in to an account of the directory service, or (mode 2) the
// request of a mail for a forgotten password. Accepted means signed in:
// the account is then the radio library's user and the settings keep its
// user id and name. A failed check keeps the user signed in before.
// GUI thread only.
class LoginWidgetDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode { SignInMode = 1, ForgotPasswordMode = 2 };

    explicit LoginWidgetDlg(QWidget* parent = nullptr);

    QString lastMessage() const { return m_lastMessage; }
    virtual void readFields();
    void showStatus(const QString& text, bool error);
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The word after "UserID" and the next blank; empty without "UserID".
    static QString userIdFromMessage(const QString& message);

    QComboBox* teUserName = nullptr;
    QLineEdit* tePassword = nullptr;
    QCheckBox* rememberCheck = nullptr;
    QPushButton* btForgotPassword = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* teEmail = nullptr;
    QPushButton* btBack = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* btSignIn = nullptr;
    QPushButton* btClose = nullptr;

public slots:
    void slot_CheckUser();
    void slot_Close();
    void slot_ForgotPassword();
    void slot_Back();

private:
    void buildForm();
    void signIn();
    void sendForgottenPassword();

    BASS::BaseRadioAPI::User m_account;
    QString m_lastMessage;
    int m_mode = SignInMode;
};
