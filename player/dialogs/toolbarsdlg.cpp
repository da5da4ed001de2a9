/*
 * Lets the user pick one of the window's tool bars or add another. setToolBars makes a row for
 * each and ties the tool bar's pointer to it; canAccept reads the pointer of the current row into
 * m_selected. Adding goes through WindowToolBars, after which the rows are built again from its
 * list.
 */
#include "player/dialogs/toolbarsdlg.h"

#include "player/dialogs/formgrid.h"
#include "player/music/windowtoolbars.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

namespace {

QToolBar* toolBarOf(const QListWidgetItem* row)
{
    // Gives null for no row, and also when the stored object is not a QToolBar.
    return row ? qobject_cast<QToolBar*>(row->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

} // namespace

ToolbarsDlg::ToolbarsDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("ToolbarsDlg"));
    resize(227, 208);
    auto* lblHeading = new QLabel(tr("Select Toolbar"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = lblHeading->font();
    bold.setWeight(QFont::Bold);
    lblHeading->setFont(bold);
    lwToolbars = new QListWidget(this);
    lwToolbars->setObjectName(QStringLiteral("lwToolbars"));
    auto* btNew = new QPushButton(tr("New Toolbar"), this);
    btNew->setObjectName(QStringLiteral("btNew"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = newFormGrid(this);
    grid->addWidget(lblHeading, 0, 0);
    grid->addWidget(lwToolbars, 1, 0);
    grid->addWidget(btNew, 2, 0);
    grid->addWidget(buttonBox, 3, 0);

    setButtonBox(buttonBox, nullptr);
    connect(btNew, &QPushButton::clicked, this, &ToolbarsDlg::slot_newToolBar);
    setWindowTitle(tr("Toolbars"));
}

void ToolbarsDlg::setToolBars(const QList<QToolBar*>& toolBars)
{
    lwToolbars->clear();
    for (QToolBar* toolBar : toolBars) {
        auto* row = new QListWidgetItem(toolBar->windowTitle(), lwToolbars);
        // The pointer is stored as QObject*, the type toolBarOf asks the variant for.
        row->setData(Qt::UserRole, QVariant::fromValue<QObject*>(toolBar));
    }
}

// Accepting never fails; without a current row nothing is selected.
bool ToolbarsDlg::canAccept()
{
    if (QListWidgetItem* row = lwToolbars->currentItem())
        m_selected = toolBarOf(row);
    return true;
}

void ToolbarsDlg::slot_newToolBar()
{
    WindowToolBars* window = WindowToolBars::instance();
    // Without a window, or when its dialog returns false, the rows and the current one stay as
    // they were.
    if (!window || !window->showToolBarDialog(this))
        return;
    QList<QToolBar*> toolBars;
    window->getToolBars(toolBars);
    // Rebuilding deletes the old rows, and the current choice with them.
    setToolBars(toolBars);
}
