#include "tests/support/popupmenuhelper.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace TestSupport {

namespace {

QString plainText(const QAction* action)
{
    QString text = action->text();
    return text.remove(QLatin1Char('&'));
}

} // namespace

bool PopupMenuHelper::run(const std::function<void()>& open, const QString& choose)
{
    m_entries.clear();
    m_position = QPoint();
    bool seen = false;
    // Timers keep firing inside the menu's own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        poll.stop();
        answer(menu, choose);
    });
    poll.start(10);
    open();
    return seen;
}

void PopupMenuHelper::answer(QMenu* menu, const QString& choose)
{
    m_position = menu->pos();
    QAction* chosen = nullptr;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            m_entries.append({QString(), true, false, false});
            continue;
        }
        m_entries.append(
            {plainText(action), false, action->isCheckable(), action->isChecked(), action->font().bold()});
        if (!choose.isEmpty() && plainText(action) == choose)
            chosen = action;
    }
    if (!chosen) {
        menu->close();
        return;
    }
    menu->setActiveAction(chosen);
    QTest::keyClick(menu, Qt::Key_Return);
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
    for (const Entry& entry : m_entries) {
        if (entry.text == text)
            return entry;
    }
    return Entry();
}

} // namespace TestSupport
