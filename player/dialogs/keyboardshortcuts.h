#pragma once

#include <QList>
#include <QObject>

class QAction;

// Ten numbered actions whose shortcuts the user sets in the settings
// (KeyboardShortcut_1 ... _10). A triggered action reports its number; the
// owner puts the actions where their shortcuts should work. GUI thread only.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT
public:
    static const int kCount = 10;

    explicit KeyboardShortcuts(QObject* parent = nullptr);

    // Run once; the actions are children of this object.
    void createActions();
    const QList<QAction*>& actions() const { return m_actions; }

signals:
    void signal_shortcut(int number);

public slots:
    void slot_Action();

private:
    QList<QAction*> m_actions;
};
