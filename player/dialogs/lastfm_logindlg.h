#pragma once

#include "qtextlib/basedialog.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for the Last.fm user name and password of the radio sign-in and
// whether the login is kept. Made for one sign-in, run modally and read
// after OK; the owner turns the password into its digest at once. GUI
// thread only.
class LastFM_LoginDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit LastFM_LoginDlg(QWidget* parent = nullptr);

    // Runs the dialog without a parent, the user name filled in; false when
    // cancelled. The typed password comes back only as its MD5 text.
    static bool ask(QString& userName, QString& passwordHash, bool& save);

    void setUserName(const QString& userName);
    QString userName() const;
    QString password() const;
    bool savePassword() const;

public slots:
    void slot_Accept();
    void slot_Reject();

private:
    QLabel* lblHeading;
    QLineEdit* teUserName;
    QLineEdit* tePassword;
    QCheckBox* chkSavePassword;
};
