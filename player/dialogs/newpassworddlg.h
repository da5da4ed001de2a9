#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

// A new password for the signed-in account. The old password's digest is
// the one of this run's sign-in; the account is forgotten once the
// password changed, so the next start signs in with the new one. Accepted
// means changed. GUI thread only.
class NewPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit NewPasswordDlg(QWidget* parent = nullptr);

    // Signed in, and the password was typed in this run.
    static bool canChangePassword();

    QLineEdit* tePassword = nullptr;
    QDialogButtonBox* btOkBox = nullptr;

public slots:
    void slot_Accepted();

private:
    void buildForm();
};
