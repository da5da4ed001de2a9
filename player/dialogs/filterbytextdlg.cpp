#include "player/dialogs/filterbytextdlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

FilterByTextDlg::FilterByTextDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , leText(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FilterByTextDlgClass"));
    leText->setObjectName(QStringLiteral("leText"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(leText);
    layout->addWidget(buttonBox);
    setButtonBox(buttonBox, nullptr);
    setWindowTitle(tr("Filter"));
}

QString FilterByTextDlg::text() const
{
    return leText->text();
}
