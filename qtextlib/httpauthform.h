#pragma once

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace QT_EXT {

// The form of the dialog that asks for a user name and a password for one
// site; it fills a plain QDialog that its user creates. The password is
// never shown as typed.
class HttpAuthForm
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* userEdit = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* siteDescription = nullptr;
};

} // namespace QT_EXT
