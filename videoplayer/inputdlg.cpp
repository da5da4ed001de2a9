/*
 * Fills the form's text field with a path and hands back what the user leaves there.
 */
#include "videoplayer/inputdlg.h"

#include "ui_inputdlg.h"

#include <QDir>

InputDlg::InputDlg(QWidget* parent, const QString& path)
    : QDialog(parent)
    , ui(std::make_unique<Ui::InputDlg>())
{
    ui->setupUi(this);
    setWindowTitle(tr("Change if needed"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui->teFilename->setText(QDir::toNativeSeparators(path));
}

InputDlg::~InputDlg() = default;

QString InputDlg::text() const
{
    // Comes back as typed and with native separators: on Windows a proposed "C:/a" returns as
    // "C:\a".
    return ui->teFilename->text();
}
