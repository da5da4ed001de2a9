/*
 * Builds a menu of checkable fields from the stored mask and writes the mask back when an entry is
 * picked. Each entry carries its bit as data, so slot_contextMenu can rebuild the mask from the
 * menu alone, without the table. A context menu request gets here through showFieldMenu, and a
 * menu of the caller's can be filled the same way with fillFieldMenu.
 */
#include "player/dialogs/appstatusbar.h"

#include "player/storage/appsettings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

struct Field
{
    const char* text;
    int bit;
};

const Field kFields[] = {
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show user information"), 1},
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show time played"), 4},
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show time remaining"), 2},
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show time recorded"), 8},
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show size recorded"), 16},
    {QT_TRANSLATE_NOOP("AppStatusBar", "Show scrobbling status"), 32},
};

} // namespace

AppStatusBar::AppStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
}

void AppStatusBar::fillFieldMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    // A menu may be filled again: without the disconnect a pick would run the slot once per
    // filling.
    disconnect(menu, &QMenu::triggered, this, &AppStatusBar::slot_contextMenu);
    connect(menu, &QMenu::triggered, this, &AppStatusBar::slot_contextMenu);
    const int mask = AppSettings::instance().GetStatusBarLabels();
    for (const Field& field : kFields) {
        QAction* action = menu->addAction(tr(field.text));
        action->setCheckable(true);
        action->setData(field.bit);
        action->setChecked(isFieldShown(mask, field.bit));
    }
}

void AppStatusBar::showFieldMenu(const QPoint& position)
{
    if (!m_fieldMenu)
        m_fieldMenu = new QMenu(this);
    fillFieldMenu(m_fieldMenu);
    m_fieldMenu->exec(mapToGlobal(position));
}

// The picked entry has already toggled its check mark.
void AppStatusBar::slot_contextMenu(QAction* action)
{
    Q_UNUSED(action)
    const auto* menu = qobject_cast<const QMenu*>(sender());
    if (!menu)
        return;
    // From mask 0 all six entries start checked; unchecking bit 1 then stores 62. With nothing
    // checked the mask is 0, which shows every field again.
    int mask = 0;
    for (const QAction* entry : menu->actions()) {
        if (entry->isChecked())
            mask |= entry->data().toInt();
    }
    AppSettings::instance().SetStatusBarLabels(mask);
    emit signal_statusLabelChanged();
}

void AppStatusBar::contextMenuEvent(QContextMenuEvent* event)
{
    showFieldMenu(event->pos());
}
