/*
 * Turns a widget's actions into a check list and hands back those left checked. setActions makes
 * the rows, and checkedActions collects the action stored in each checked row. The actions' own
 * checked state is read once and never changed here, so applying the choice is up to the caller.
 */
#include "player/dialogs/filterdlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FilterDlg::FilterDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , listItems(new QListWidget(this))
{
    setObjectName(QStringLiteral("FilterDlgClass"));
    listItems->setObjectName(QStringLiteral("listItems"));
    listItems->setSortingEnabled(true);
    auto* selectAll = new QPushButton(tr("Select/Unselect All"), this);
    selectAll->setObjectName(QStringLiteral("btSelectAll"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listItems);
    layout->addWidget(selectAll);
    layout->addWidget(buttonBox);
    resize(237, 480);
    setButtonBox(buttonBox, nullptr);
    connect(selectAll, &QPushButton::clicked, this, &FilterDlg::slot_SelectAll);
    setWindowTitle(tr("Filter"));
}

void FilterDlg::setActions(const QWidget* widget)
{
    listItems->clear();
    for (QAction* action : widget->actions()) {
        // An action without data, as a plain separator is, gets no row.
        if (action->data().isNull())
            continue;
        auto* row = new QListWidgetItem(action->icon(), action->text(), listItems);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(action->isChecked() ? Qt::Checked : Qt::Unchecked);
        // Sorting moves rows away from the order of the actions, so each row carries its action
        // itself.
        row->setData(Qt::UserRole, QVariant::fromValue(action));
    }
}

void FilterDlg::checkedActions(QList<QAction*>& actions) const
{
    for (int i = 0; i < listItems->count(); ++i) {
        const QListWidgetItem* row = listItems->item(i);
        if (row->checkState() == Qt::Checked)
            actions << row->data(Qt::UserRole).value<QAction*>();
    }
}

void FilterDlg::slot_SelectAll()
{
    // Follows the last press, not the rows: with 3 of 5 rows checked by hand, the first press
    // checks all 5.
    m_allSelected = !m_allSelected;
    for (int i = 0; i < listItems->count(); ++i)
        listItems->item(i)->setCheckState(m_allSelected ? Qt::Checked : Qt::Unchecked);
    listItems->setFocus();
}
