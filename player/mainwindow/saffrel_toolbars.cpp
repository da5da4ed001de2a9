// The window's tool bars under the tool bar manager: their set-up, the
// customisation dialog, the look-ups over all bars, and the room the
// docked rows take from the navigation area.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/apptoolbar.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "qtextlib/qttoolbardialog.h"
#include "qtextlib/qttoolbarmanager.h"

#include <QAction>
#include <QFontMetrics>
#include <QToolBar>

#include <algorithm>

namespace {

// Puts the main bar and the user's own bars under one tool bar manager and keeps the station
// buttons and the navigation area in step with them. setupToolBars makes the manager, registers
// the actions, restores the saved layout and only then adds the station buttons, so it has to run
// before the dialog is shown. An accepted dialog saves the layout and builds those buttons again.
// The look-ups take their bars from getToolBars, which gives an empty list while there is no
// manager.
const QString kPresetActionPrefix = QStringLiteral("action_Preset");
const QString kPresetMenuActionName = QStringLiteral("action_PresetMenu");

} // namespace

void Saffrel::setupToolBars()
{
    m_presetMenuAction = new QAction(QIcon(QStringLiteral(":/Saffrel/Resources/presets.ico")), tr("Quick Presets"), this);
    // The name has to be set before the loop below, which chooses each action's category by it.
    m_presetMenuAction->setObjectName(kPresetMenuActionName);
    m_presetMenuAction->setToolTip(tr("Select or add a preset"));
    m_presetMenuAction->setStatusTip(tr("Select or add a preset"));
    connect(m_presetMenuAction, &QAction::triggered, this, &Saffrel::slot_presetButtonTriggered);
    m_presetMenuAction->setMenu(m_quickPresetsMenu);
    // Added before the bar is handed to the manager, so the loop over the bar's actions meets this
    // one too.
    mainToolBar->addAction(m_presetMenuAction);

    m_toolBarManager = new QT_EXT::QtToolBarManager(this);
    m_toolBarManager->setMainWindow(this);
    // A bar the user makes takes stations and has the bars' menu too.
    m_toolBarManager->setToolBarFactory([this](QMainWindow* window) {
        auto* toolBar = new AppToolBar(window);
        connectToolBar(toolBar);
        return toolBar;
    });
    // The dialog shows categories by name: the form's object name is none
    // a user should read, and the bar's actions are the "Extra" ones below.
    m_toolBarManager->addToolBar(mainToolBar, tr("Extra"));
    const QList<QAction*> actions = mainToolBar->actions();
    for (QAction* action : actions) {
        QString category = tr("Extra");
        if (action->objectName().startsWith(kPresetActionPrefix)) {
            category = tr("Presets");
            // The other preset actions are taken out of the manager before they are added again
            // under "Presets". The menu action's name begins with the same prefix, so it has to be
            // excepted by its full name.
            if (action->objectName() != kPresetMenuActionName)
                m_toolBarManager->removeAction(action);
        }
        m_toolBarManager->addAction(action, category);
    }
    // Comes after the factory and the actions are in place. The list of bars is read again further
    // down, so that bars which came with the restore are connected as well.
    AppSettings::instance().restoreToolBars(m_toolBarManager);
    addTopStationButtons();
    createStationButtons();
    const QList<QToolBar*> toolBars = m_toolBarManager->toolBars();
    for (QToolBar* toolBar : toolBars)
        connectToolBar(toolBar);
}

// Once each: the custom bars are connected as they are made.
void Saffrel::connectToolBar(QToolBar* toolBar)
{
    // A bar from the factory can come here twice, when it is made and again from the loop in
    // setupToolBars; UniqueConnection drops the second connect. Qt supports that for member
    // function slots but not for lambdas.
    connect(toolBar, &QToolBar::actionTriggered, this, &Saffrel::slot_toolBarTriggered, Qt::UniqueConnection);
    connect(toolBar, &QToolBar::iconSizeChanged, this, &Saffrel::slot_iconSizeChangedMainTB, Qt::UniqueConnection);
    connect(toolBar, &QToolBar::orientationChanged, this, &Saffrel::slot_orientationChanged, Qt::UniqueConnection);
}

bool Saffrel::showToolBarDialog(QWidget* parent)
{
    QT_EXT::QtToolBarDialog dialog(parent ? parent : this);
    dialog.setToolBarManager(m_toolBarManager);
    // Cancelling returns before anything is saved or rebuilt; true tells the caller that the new
    // layout is in force.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    AppSettings::instance().saveToolBars(m_toolBarManager, this);
    // The old station buttons go, for both values of the flag, before new ones are made in the
    // same order as in setupToolBars.
    removeStationButtons(false);
    removeStationButtons(true);
    addTopStationButtons();
    createStationButtons();
    checkCentralOrigin();
    return true;
}

void Saffrel::slot_configureToolBars()
{
    showToolBarDialog();
}

void Saffrel::slot_iconSizeChangedMainTB(const QSize& size)
{
    Q_UNUSED(size)
}

void Saffrel::getToolBars(QList<QToolBar*>& list) const
{
    // The caller's list is replaced, not added to.
    list = m_toolBarManager ? m_toolBarManager->toolBars() : QList<QToolBar*>();
}

// Each row of docked bars below the first, and each label line under
// icons, takes its height from the navigation area.
void Saffrel::slot_orientationChanged(Qt::Orientation orientation)
{
    Q_UNUSED(orientation)
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    // Sorting by top edge puts the bars of one row next to each other, which the comparison with
    // lastTop relies on.
    std::sort(toolBars.begin(), toolBars.end(),
              [](const QToolBar* a, const QToolBar* b) { return a->geometry().top() < b->geometry().top(); });
    int extra = 0;
    int lastTop = 0;
    int rows = 0;
    for (const QToolBar* toolBar : qAsConst(toolBars)) {
        const int top = toolBar->geometry().top();
        // Only the first bar of a row is measured, and bars at top 0 are passed over until a row
        // has been counted. With tops 0, 25, 25 and 57, the first is skipped, 25 becomes the first
        // row and adds no bar height, its neighbour is skipped, and the bar at 57 adds its height.
        if (top == lastTop && (rows > 0 || top == 0))
            continue;
        qCDebug(lcWindow).noquote() << "Toolbar: " << toolBar->windowTitle() << toolBar->objectName();
        // Label lines count in the first row too, unlike the bar height below.
        if (toolBar->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            extra += QFontMetrics(toolBar->font()).height() + 2;
        if (rows > 0)
            extra += toolBar->height();
        lastTop = top;
        ++rows;
    }
    if (tabsFrame)
        resizeWidgetBy(tabsFrame, QSize(0, -extra));
}

QToolBar* Saffrel::toolBarByName(const QString& name) const
{
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        if (toolBar->objectName() == name)
            return toolBar;
    }
    // Titles are tried only after no object name on any bar has matched, so an object name wins
    // over another bar's equal title. Within each pass the first match is returned.
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        if (toolBar->windowTitle() == name)
            return toolBar;
    }
    return nullptr;
}

bool Saffrel::isActionOnToolBar(QAction* action) const
{
    if (!action)
        return false;
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    return std::any_of(toolBars.cbegin(), toolBars.cend(),
                       [action](const QToolBar* toolBar) { return toolBar->actions().contains(action); });
}

void Saffrel::removeActionFromToolBars(QAction* action)
{
    if (!action)
        return;
    QList<QToolBar*> toolBars;
    getToolBars(toolBars);
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        // No early exit, as the same action can sit on several bars. It is only taken off them;
        // the QAction itself lives on.
        if (toolBar->actions().contains(action))
            toolBar->removeAction(action);
    }
}
