// The tool bar model: registration of actions and tool bars, and what each
// managed tool bar shows. The saved state is in qtfulltoolbarmanager_state.cpp.
#include "qtextlib/qtfulltoolbarmanager.h"

#include "qtextlib/toolbarbase.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QWidgetAction>

namespace QT_EXT {

QtFullToolBarManager::QtFullToolBarManager(QObject* parent)
    : QObject(parent)
{
}

void QtFullToolBarManager::addCategory(const QString& category)
{
    m_categoryActions[category] = QList<QAction*>();
}

bool QtFullToolBarManager::hasCategory(const QString& category) const
{
    return m_categoryActions.contains(category);
}

QStringList QtFullToolBarManager::categories() const
{
    return m_categoryActions.keys();
}

QList<QAction*> QtFullToolBarManager::categoryActions(const QString& category) const
{
    return m_categoryActions.value(category);
}

QString QtFullToolBarManager::actionCategory(QAction* action) const
{
    return m_actionCategory.value(action);
}

// A widget put on a tool bar comes as a QWidgetAction, whose widget can
// sit on one bar at a time.
void QtFullToolBarManager::addAction(QAction* action, const QString& category)
{
    // Separators are never registered, and an action added again keeps its first category.
    if (!action || action->isSeparator() || m_allActions.contains(action))
        return;
    // A widget action maps to the one bar that holds it, null while it is on none.
    if (qobject_cast<QWidgetAction*>(action))
        m_widgetActions.insert(action, nullptr);
    else
        m_regularActions.insert(action);
    m_allActions.insert(action);
    m_categoryActions[category].append(action);
    m_actionCategory.insert(action, category);
}

void QtFullToolBarManager::removeAction(QAction* action)
{
    if (!m_allActions.contains(action))
        return;
    const QList<QToolBar*> toolBars = m_actionToolBars.value(action);
    for (QToolBar* toolBar : toolBars) {
        m_toolBarActions[toolBar].removeAll(action);
        m_toolBarInserted[toolBar].removeAll(action);
        toolBar->removeAction(action);
    }
    // The default layouts lose the action too, otherwise a later reset would try to bring it back.
    for (QList<QAction*>& defaults : m_defaultToolBars)
        defaults.removeAll(action);
    m_allActions.remove(action);
    m_widgetActions.remove(action);
    m_regularActions.remove(action);
    m_actionToolBars.remove(action);
    const QString category = m_actionCategory.take(action);
    QList<QAction*>& inCategory = m_categoryActions[category];
    inCategory.removeAll(action);
    // A category goes with its last action, even one that addCategory had declared beforehand.
    if (inCategory.isEmpty())
        m_categoryActions.remove(category);
}

bool QtFullToolBarManager::isWidgetAction(QAction* action) const
{
    return m_widgetActions.contains(action);
}

// The separators the bar carries now are taken over like the ones the
// manager makes, so a rebuild deletes them.
void QtFullToolBarManager::addDefaultToolBar(QToolBar* toolBar, const QString& category)
{
    if (!toolBar || m_toolBarActions.contains(toolBar))
        return;
    // Two lists describe a bar. One is the layout, with null for a separator; the other holds the
    // real action objects, separators included, so that they can be taken off and deleted later. A
    // bar with Open, a separator and Save gives {Open, null, Save} and {Open, separator object,
    // Save}.
    QList<QAction*> actions;
    QList<QAction*> inserted;
    const QList<QAction*> onBar = toolBar->actions();
    for (QAction* action : onBar) {
        addAction(action, category);
        if (m_widgetActions.contains(action))
            m_widgetActions[action] = toolBar;
        inserted.append(action);
        if (action->isSeparator()) {
            actions.append(nullptr);
        } else {
            actions.append(action);
            m_actionToolBars[action].append(toolBar);
        }
    }
    m_defaultToolBars.insert(toolBar, actions);
    m_toolBarActions.insert(toolBar, actions);
    m_toolBarInserted.insert(toolBar, inserted);
}

void QtFullToolBarManager::removeDefaultToolBar(QToolBar* toolBar)
{
    if (!m_defaultToolBars.contains(toolBar))
        return;
    // A copy, because removeAction strips each action from the stored default list while the loop
    // runs, and the layout is still needed at the end.
    const QList<QAction*> defaults = m_defaultToolBars.value(toolBar);
    // Emptying comes first, while the bar is still managed: it deletes the separators and takes
    // off actions that were added to the default layout. The default actions are then
    // unregistered, which removes them from other managed bars as well, and the bar gets its
    // default layout back as a plain tool bar.
    setToolBar(toolBar, QList<QAction*>());
    for (QAction* action : defaults)
        removeAction(action);
    m_toolBarActions.remove(toolBar);
    m_toolBarInserted.remove(toolBar);
    m_defaultToolBars.remove(toolBar);
    for (QAction* action : defaults) {
        if (action)
            toolBar->addAction(action);
        else
            toolBar->addSeparator();
    }
}

bool QtFullToolBarManager::isDefaultToolBar(QToolBar* toolBar) const
{
    return m_defaultToolBars.contains(toolBar);
}

QToolBar* QtFullToolBarManager::createToolBar(const QString& title)
{
    if (!m_mainWindow)
        return nullptr;
    ToolBarBase* toolBar = m_toolBarFactory ? m_toolBarFactory(m_mainWindow) : new ToolBarBase(m_mainWindow);
    toolBar->setWindowTitle(title);
    // The name is chosen before the bar joins m_toolBarActions. It has to be unique because
    // QMainWindow finds tool bars by object name when it saves and restores its state.
    toolBar->setObjectName(freeCustomName());
    m_mainWindow->addToolBar(Qt::TopToolBarArea, toolBar);
    m_customToolBars.append(toolBar);
    m_toolBarActions.insert(toolBar, QList<QAction*>());
    m_toolBarInserted.insert(toolBar, QList<QAction*>());
    return toolBar;
}

// Gives the lowest free number among all managed bars, default ones included: with 1 and 3 taken,
// the result ends in 2. A number freed by a deleted bar is used again.
QString QtFullToolBarManager::freeCustomName() const
{
    QSet<QString> taken;
    for (auto it = m_toolBarActions.cbegin(); it != m_toolBarActions.cend(); ++it)
        taken.insert(it.key()->objectName());
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("_Custom_Toolbar_%1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

void QtFullToolBarManager::deleteToolBar(QToolBar* toolBar)
{
    if (!m_toolBarActions.contains(toolBar) || isDefaultToolBar(toolBar))
        return;
    // Emptying the bar first deletes its separators and clears the records that point to it, so no
    // action still refers to the bar after the delete below.
    setToolBar(toolBar, QList<QAction*>());
    m_customToolBars.removeAll(toolBar);
    m_toolBarActions.remove(toolBar);
    m_toolBarInserted.remove(toolBar);
    delete toolBar;
}

QList<QAction*> QtFullToolBarManager::actionsOfToolBar(QToolBar* toolBar) const
{
    return m_toolBarActions.value(toolBar);
}

// The bars are handled in the map's key order; a widget action listed for several of them ends on
// the last one handled.
void QtFullToolBarManager::setToolBars(const QMap<QToolBar*, QList<QAction*>>& actions)
{
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        setToolBar(it.key(), it.value());
}

// Replaces the whole content of a managed bar. Bars that are not managed are ignored, and a list
// equal to the current layout causes no rebuild.
void QtFullToolBarManager::setToolBar(QToolBar* toolBar, const QList<QAction*>& actions)
{
    if (!toolBar || !m_toolBarActions.contains(toolBar) || m_toolBarActions.value(toolBar) == actions)
        return;
    const QList<QAction*> list = registeredOnly(actions);
    // This must come before fillToolBar, which overwrites the record of the bar that holds the
    // widget; the old bar could then no longer be found to take the action off it. Null entries
    // find no bar here and pass through.
    for (QAction* action : list) {
        QToolBar* other = m_widgetActions.value(action);
        if (other && other != toolBar)
            releaseFromOtherToolBar(action, other);
    }
    emptyInserted(toolBar);
    fillToolBar(toolBar, list);
}

// Nulls stand for separators and may repeat, while an action is kept once, at its first place.
// With X unregistered, {A, null, A, null, X} becomes {A, null, null}.
QList<QAction*> QtFullToolBarManager::registeredOnly(const QList<QAction*>& actions) const
{
    QList<QAction*> list;
    for (QAction* action : actions) {
        if (!action || (m_allActions.contains(action) && !list.contains(action)))
            list.append(action);
    }
    return list;
}

// The widget leaves the other bar too: a widget action shows its widget on
// one bar only, and a bar whose lists no longer hold the action would keep
// showing it through every later rebuild.
void QtFullToolBarManager::releaseFromOtherToolBar(QAction* widgetAction, QToolBar* toolBar)
{
    // Both lists lose the action together, so the stored layout of the other bar still matches
    // what it shows.
    m_toolBarActions[toolBar].removeAll(widgetAction);
    m_toolBarInserted[toolBar].removeAll(widgetAction);
    m_widgetActions[widgetAction] = nullptr;
    m_actionToolBars[widgetAction].removeAll(toolBar);
    toolBar->removeAction(widgetAction);
}

void QtFullToolBarManager::emptyInserted(QToolBar* toolBar)
{
    // take leaves the bar without an entry until fillToolBar stores the new list, so the two
    // belong together.
    const QList<QAction*> inserted = m_toolBarInserted.take(toolBar);
    for (QAction* action : inserted) {
        if (m_widgetActions.value(action) == toolBar)
            m_widgetActions[action] = nullptr;
        toolBar->removeAction(action);
        // Separators belong to the manager and are deleted once off the bar; other actions only
        // lose their link to this bar and stay registered for use elsewhere.
        if (action->isSeparator())
            delete action;
        else
            m_actionToolBars[action].removeAll(toolBar);
    }
}

// Records where each widget action now sits, so that the next bar to take
// it can take it off this one.
void QtFullToolBarManager::fillToolBar(QToolBar* toolBar, const QList<QAction*>& actions)
{
    QList<QAction*> inserted;
    for (QAction* action : actions) {
        if (!action) {
            // addSeparator creates a new action each time; the inserted list keeps it so that
            // emptyInserted can delete it at the next rebuild.
            inserted.append(toolBar->addSeparator());
            continue;
        }
        toolBar->addAction(action);
        m_actionToolBars[action].append(toolBar);
        if (m_widgetActions.contains(action))
            m_widgetActions[action] = toolBar;
        inserted.append(action);
    }
    m_toolBarActions.insert(toolBar, actions);
    m_toolBarInserted.insert(toolBar, inserted);
}

void QtFullToolBarManager::resetToolBar(QToolBar* toolBar)
{
    // Custom bars have no default layout and are left as they are.
    if (isDefaultToolBar(toolBar))
        setToolBar(toolBar, m_defaultToolBars.value(toolBar));
}

void QtFullToolBarManager::resetAllToolBars()
{
    setToolBars(m_defaultToolBars);
    // A copy, since deleteToolBar removes each bar from m_customToolBars during the loop.
    const QList<QToolBar*> custom = m_customToolBars;
    for (QToolBar* toolBar : custom)
        deleteToolBar(toolBar);
}

} // namespace QT_EXT
