#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QToolBar;

namespace QT_EXT {

class QtFullToolBarManager;
class ToolBarBase;

// What the program sees of the customisable tool bars: the main window
// registers itself, its tool bars and their actions here, and the settings
// save and restore the layout. The model lives in the full manager, a
// child of this object, which the configuration dialog works on.
// GUI thread only.
class QtToolBarManager : public QObject
{
    Q_OBJECT
public:
    explicit QtToolBarManager(QObject* parent = nullptr);

    QtFullToolBarManager* fullToolBarManager() const { return m_manager; }

    void setMainWindow(QMainWindow* mainWindow);
    QMainWindow* mainWindow() const;
    // What makes the tool bars the user adds (QtFullToolBarManager).
    void setToolBarFactory(std::function<ToolBarBase*(QMainWindow* window)> factory);
    void addAction(QAction* action, const QString& category);
    void removeAction(QAction* action);
    void addToolBar(QToolBar* toolBar, const QString& category);
    void removeToolBar(QToolBar* toolBar);
    // Default and custom tool bars.
    QList<QToolBar*> toolBars() const;

    QByteArray saveState(int version = 0) const;
    bool restoreState(const QByteArray& state, int version = 0);

private:
    QtFullToolBarManager* m_manager;
};

} // namespace QT_EXT
