/*
 * Fills a dialog with a two-column form for a user name and a password. setupUi() creates the
 * widgets as children of the dialog, sets their texts through retranslateUi() and connects the
 * buttons. The dialog owns the widgets, so the pointers kept here are valid only while it lives.
 */
#include "qtextlib/httpauthform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

namespace QT_EXT {

namespace {

QLabel* addLabel(QDialog* dialog, QGridLayout* grid, const char* name, int row, int column, int columnSpan = 1)
{
    auto* label = new QLabel(dialog);
    label->setObjectName(QLatin1String(name));
    grid->addWidget(label, row, column, 1, columnSpan);
    return label;
}

// Edits go into column 1, beside the label that shares their row in column 0.
QLineEdit* addEdit(QDialog* dialog, QGridLayout* grid, const char* name, int row)
{
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QLatin1String(name));
    grid->addWidget(edit, row, 1, 1, 1);
    return edit;
}

} // namespace

void HttpAuthForm::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Dialog"));
    dialog->resize(389, 243);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    label = addLabel(dialog, gridLayout, "label", 0, 0, 2);
    label->setWordWrap(false);
    label_2 = addLabel(dialog, gridLayout, "label_2", 2, 0);
    userEdit = addEdit(dialog, gridLayout, "userEdit", 2);
    label_3 = addLabel(dialog, gridLayout, "label_3", 3, 0);
    passwordEdit = addEdit(dialog, gridLayout, "passwordEdit", 3);
    passwordEdit->setEchoMode(QLineEdit::Password);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout->addWidget(buttonBox, 5, 0, 1, 2);
    // The row number decides the place, not the order of creation: this label appears above the
    // user name, though it is made later.
    label_4 = addLabel(dialog, gridLayout, "label_4", 1, 0);
    siteDescription = addLabel(dialog, gridLayout, "siteDescription", 1, 1);
    // font() gives read access only, so a copy is changed and set back.
    QFont bold = siteDescription->font();
    bold.setWeight(QFont::Bold);
    siteDescription->setFont(bold);
    siteDescription->setWordWrap(true);
    // Row 4 takes up spare height, which keeps the buttons in row 5 at the bottom when the dialog
    // grows.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0, 1, 1);

    // Has to follow the creation of the labels, because it uses their pointers unchecked.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void HttpAuthForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Dialog", "Http authentication required"));
    label->setText(
        QCoreApplication::translate("Dialog", "You need to supply a Username and a Password to access this site"));
    label_2->setText(QCoreApplication::translate("Dialog", "Username:"));
    label_3->setText(QCoreApplication::translate("Dialog", "Password:"));
    label_4->setText(QCoreApplication::translate("Dialog", "Site:"));
    // Puts the bare pattern back on each call, so the caller has to fill in %1 and %2 after
    // setupUi() and again after every later retranslateUi().
    siteDescription->setText(QCoreApplication::translate("Dialog", "%1 at %2"));
}

} // namespace QT_EXT
