#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// A new account at the directory service from an e-mail address and a
// password typed twice. Accepted means the service made the account; it
// does not sign the user in. GUI thread only.
class NewUserDlg : public QDialog
{
    Q_OBJECT
public:
    explicit NewUserDlg(QWidget* parent = nullptr);

    void clearHelp();
    void showStatus(const QString& text, bool error);

    QLineEdit* teEmail = nullptr;
    QLineEdit* tePassword = nullptr;
    QLineEdit* tePasswordAgain = nullptr;
    QLabel* lblHelp = nullptr;
    QDialogButtonBox* btOkBox = nullptr;

public slots:
    // Checks the fields, then asks the service; OK closes only on success.
    void slot_Accepted();

protected:
    // The title bar's close hides the dialog, Rejected, without rejected().
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    // False after telling the user what is missing.
    bool checkFields();
};
