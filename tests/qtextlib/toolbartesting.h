#pragma once

#include "qtextlib/qtfulltoolbarmanager.h"
#include "qtextlib/qttoolbarmanager.h"

#include <QAction>
#include <QByteArray>
#include <QDataStream>
#include <QMainWindow>
#include <QToolBar>

// A main window whose tool bars and actions are registered with a tool bar
// manager, as the program's window does it at start-up.
struct ToolBarBench
{
    ToolBarBench()
    {
        manager = new QT_EXT::QtToolBarManager(&window);
        manager->setMainWindow(&window);
        window.setCentralWidget(new QWidget(&window));
    }

    QT_EXT::QtFullToolBarManager* full() const { return manager->fullToolBarManager(); }

    QAction* action(const QString& name, const QString& text = QString())
    {
        auto* action = new QAction(text.isEmpty() ? name : text, &window);
        action->setObjectName(name);
        return action;
    }

    // A null entry stands for a separator.
    QToolBar* toolBar(const QString& name, const QList<QAction*>& actions, const QString& title = QString())
    {
        auto* toolBar = new QToolBar(title.isEmpty() ? name : title, &window);
        toolBar->setObjectName(name);
        for (QAction* action : actions) {
            if (action)
                toolBar->addAction(action);
            else
                toolBar->addSeparator();
        }
        window.addToolBar(toolBar);
        return toolBar;
    }

    QToolBar* defaultToolBar(const QString& name, const QList<QAction*>& actions, const QString& category)
    {
        QToolBar* bar = toolBar(name, actions);
        manager->addToolBar(bar, category);
        return bar;
    }

    QMainWindow window;
    QT_EXT::QtToolBarManager* manager;
};

// What a tool bar shows, separators as "|".
inline QStringList shown(const QToolBar* toolBar)
{
    QStringList names;
    for (const QAction* action : toolBar->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

// An action list in the same form.
inline QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << (action ? action->objectName() : QStringLiteral("|"));
    return result;
}

// Writes saved tool bar states by hand, damaged ones too.
class StateWriter
{
public:
    StateWriter()
        : m_stream(&m_data, QIODevice::WriteOnly)
    {
    }

    StateWriter& int32(qint32 value)
    {
        m_stream << value;
        return *this;
    }
    StateWriter& byte(quint8 value)
    {
        m_stream << value;
        return *this;
    }
    StateWriter& text(const QString& value)
    {
        m_stream << value;
        return *this;
    }
    StateWriter& header(qint32 version = 0) { return int32(255).int32(version).byte(254); }
    // Button style, icon size and action names after the name (and title).
    StateWriter& look(int style, int size, const QStringList& actions)
    {
        int32(style).int32(size).int32(size).int32(actions.size());
        for (const QString& action : actions)
            text(action);
        return *this;
    }

    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
    QDataStream m_stream;
};
