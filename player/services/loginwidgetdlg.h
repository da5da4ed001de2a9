#pragma once

#include "bassqt/baseradioapi.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in to an account of the directory service. Accepted means
// signed in: the account is then the radio library's user and the settings
// keep its user id and name. A failed check keeps the user signed in
// before. GUI thread only.
class LoginWidgetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LoginWidgetDlg(QWidget* parent = nullptr);

    QString lastMessage() const { return m_lastMessage; }
    virtual void readFields();
    void showStatus(const QString& text, bool error);
    // The word after "UserID" and the next blank; empty without "UserID".
    static QString userIdFromMessage(const QString& message);

    QComboBox* teUserName = nullptr;
    QLineEdit* tePassword = nullptr;
    QCheckBox* rememberCheck = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* btSignIn = nullptr;
    QPushButton* btClose = nullptr;

public slots:
    void slot_CheckUser();
    void slot_Close();

private:
    void buildForm();

    BASS::BaseRadioAPI::User m_account;
    QString m_lastMessage;
};
