/*
 * Polls with a timer for the menu that the given callback opens, records the first one seen and
 * steers it with key presses along a path of texts. The timer is needed because QMenu::exec()
 * returns only once the menu has closed, so the answer must come from inside its event loop. run()
 * resets the former results first; after that a tick handles at most one menu and takes at most
 * one text off the path.
 */
#include "tests/support/popupmenuhelper.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace TestSupport {

namespace {

// Drops every ampersand, so a text to match must be given without any: "&Open" is found as "Open".
QString plainText(const QAction* action)
{
    QString text = action->text();
    return text.remove(QLatin1Char('&'));
}

// QObject::receivers is protected; its address, named through a class of
// our own, is a plain member pointer of QObject.
struct ReceiverCount : QObject
{
    using QObject::receivers;
};

int receiversOf(const QObject* object, const char* signal)
{
    return (object->*(&ReceiverCount::receivers))(signal);
}

// Every menu that shows an action listens to its triggered signal itself.
bool actsOnTrigger(const QAction* action)
{
    // The menus' own connections are subtracted: an action shown in one menu with one receiver has
    // no listener of the program's, while two receivers mean that something else listens.
    int menus = 0;
    const auto widgets = action->associatedWidgets();
    for (const QWidget* widget : widgets)
        menus += qobject_cast<const QMenu*>(widget) ? 1 : 0;
    return receiversOf(action, SIGNAL(triggered(bool))) > menus;
}

void collectUnconnected(const QMenu* menu, const QString& prefix, QStringList& found)
{
    // Looked up again for each submenu, so a handler on the parent menu does not count for the
    // entries below it.
    const bool menuDispatches = receiversOf(menu, SIGNAL(triggered(QAction*))) > 0;
    const auto actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
            continue;
        if (action->menu())
            collectUnconnected(action->menu(), prefix + plainText(action) + QStringLiteral(" > "), found);
        else if (!menuDispatches && !actsOnTrigger(action))
            found << prefix + plainText(action);
    }
}

QAction* actionNamed(const QMenu* menu, const QString& text)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (!action->isSeparator() && plainText(action) == text)
            return action;
    }
    return nullptr;
}

} // namespace

bool PopupMenuHelper::run(const std::function<void()>& open, const QString& choose)
{
    // An empty text becomes an empty path, which answer() takes as the order to close the menu.
    return run(open, choose.isEmpty() ? QStringList() : QStringList{choose});
}

bool PopupMenuHelper::run(const std::function<void()>& open, const QStringList& path)
{
    m_entries.clear();
    m_unconnected.clear();
    m_position = QPoint();
    m_path = path;
    m_answered.clear();
    bool seen = false;
    // Timers keep firing inside the menu's own event loop; a submenu opened
    // on the way is answered in a later turn.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // After the key press that opens a submenu, the parent may still be the active popup on
        // the next tick; answering it twice would look up the submenu's text in the wrong menu.
        if (!menu || menu == m_answered)
            return;
        if (!seen) {
            seen = true;
            record(menu);
        }
        m_answered = menu;
        answer(menu);
        if (m_path.isEmpty())
            poll.stop();
    });
    poll.start(10);
    open();
    m_path.clear();
    return seen;
}

void PopupMenuHelper::record(QMenu* menu)
{
    m_position = menu->pos();
    const auto actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isSeparator())
            m_entries.append({QString(), true, false, false});
        else
            m_entries.append(
                {plainText(action), false, action->isCheckable(), action->isChecked(), action->font().bold(),
                 action->isEnabled()});
    }
    collectUnconnected(menu, QString(), m_unconnected);
}

void PopupMenuHelper::answer(QMenu* menu)
{
    // A used-up path and a text that is not in the menu end alike: all popups are closed and no
    // entry is triggered.
    QAction* chosen = m_path.isEmpty() ? nullptr : actionNamed(menu, m_path.takeFirst());
    if (!chosen) {
        m_path.clear();
        closeAll();
        return;
    }
    menu->setActiveAction(chosen);
    if (chosen->menu() && !m_path.isEmpty()) {
        // The path {"Sub", "Entry"} takes two ticks: the first activates "Sub" and opens it with
        // this key, a later one finds the submenu as the active popup and presses Return on
        // "Entry".
        QTest::keyClick(menu, Qt::Key_Right);
        return;
    }
    m_path.clear();
    QTest::keyClick(menu, Qt::Key_Return);
}

// A submenu closed alone would leave the menu that opened it running.
void PopupMenuHelper::closeAll()
{
    // The active popup is the one opened last, so menus close from the innermost submenu outwards.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

QStringList PopupMenuHelper::texts() const
{
    QStringList texts;
    for (const Entry& entry : m_entries) {
        if (!entry.separator)
            texts << entry.text;
    }
    return texts;
}

PopupMenuHelper::Entry PopupMenuHelper::entry(const QString& text) const
{
    // The first of several equal texts wins. A miss gives a default Entry, whose enabled flag is
    // true, so its empty text is what tells it apart.
    for (const Entry& entry : m_entries) {
        if (entry.text == text)
            return entry;
    }
    return Entry();
}

} // namespace TestSupport
