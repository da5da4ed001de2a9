/*
 * Makes the numbered actions from the settings and turns their triggers into one signal. The
 * number travels in the action's data, so a single slot serves them all.
 */
#include "player/dialogs/keyboardshortcuts.h"

#include "player/storage/appsettings.h"

#include <QAction>
#include <QKeySequence>

KeyboardShortcuts::KeyboardShortcuts(QObject* parent)
    : QObject(parent)
{
}

void KeyboardShortcuts::createActions()
{
    const AppSettings& settings = AppSettings::instance();
    for (int number = 1; number <= kCount; ++number) {
        auto* action = new QAction(this);
        action->setData(number);
        action->setShortcut(QKeySequence(settings.GetKeyboardShortcut(number)));
        connect(action, &QAction::triggered, this, &KeyboardShortcuts::slot_Action);
        m_actions.append(action);
    }
}

void KeyboardShortcuts::slot_Action()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    // sender() is null when the slot is called directly instead of through a signal.
    if (!action || action->data().isNull())
        return;
    emit signal_shortcut(action->data().toInt());
}
