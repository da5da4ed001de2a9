/*
 * Forwards each call to the full manager, which holds the bars, actions and layout, so this class
 * keeps no state but the pointer to it.
 */
#include "qtextlib/qttoolbarmanager.h"

#include "qtextlib/qtfulltoolbarmanager.h"

namespace QT_EXT {

QtToolBarManager::QtToolBarManager(QObject* parent)
    : QObject(parent)
    , m_manager(new QtFullToolBarManager(this))
{
}

void QtToolBarManager::setMainWindow(QMainWindow* mainWindow)
{
    m_manager->setMainWindow(mainWindow);
}

QMainWindow* QtToolBarManager::mainWindow() const
{
    return m_manager->mainWindow();
}

void QtToolBarManager::setToolBarFactory(std::function<ToolBarBase*(QMainWindow* window)> factory)
{
    m_manager->setToolBarFactory(std::move(factory));
}

void QtToolBarManager::addAction(QAction* action, const QString& category)
{
    m_manager->addAction(action, category);
}

void QtToolBarManager::removeAction(QAction* action)
{
    m_manager->removeAction(action);
}

// Bars registered here count as default ones, which the dialog does not let the user remove or
// rename.
void QtToolBarManager::addToolBar(QToolBar* toolBar, const QString& category)
{
    m_manager->addDefaultToolBar(toolBar, category);
}

void QtToolBarManager::removeToolBar(QToolBar* toolBar)
{
    m_manager->removeDefaultToolBar(toolBar);
}

QList<QToolBar*> QtToolBarManager::toolBars() const
{
    // The keys come in the map's pointer order, not in the order of registration.
    return m_manager->allToolBarActions().keys();
}

QByteArray QtToolBarManager::saveState(int version) const
{
    return m_manager->saveState(version);
}

bool QtToolBarManager::restoreState(const QByteArray& state, int version)
{
    return m_manager->restoreState(state, version);
}

} // namespace QT_EXT
