/*
 * Stateless helpers that draw a hint, choose the text to speak at a cursor position, publish
 * accessible texts and run a context menu.
 */
#include "qtextlib/edithelpers.h"

#include "qtextlib/widgethelpers.h"

#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace QT_EXT {

void paintHintText(QWidget* widget, QWidget* surface, const QString& hint, const QFont& font, int alignment)
{
    QPainter painter(surface);
    painter.setFont(font);
    painter.setPen(widget->palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(QRect(4, 0, widget->width(), widget->height()), alignment, hint);
}

QString spokenCharacter(const QString& text, int position, const QString& spoken)
{
    const QString c = characterAt(text, position);
    if (c.isEmpty())
        return QString();
    // After "l", a second "l" gives "ll" and a third gives "l" again, so the result always differs
    // from the text spoken before.
    return c == spoken ? spoken + c : c;
}

QString characterAt(const QString& text, int position)
{
    return position >= 0 && position < text.length() ? QString(text.at(position)) : QString();
}

void setAccessibleDescriptionText(QWidget* widget, const QString& text)
{
    widget->setAccessibleDescription(text);
    // Sent after the text is set, so that a listener asking back gets the new description.
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void setAccessibleNameText(QWidget* widget, const QString& text)
{
    widget->setAccessibleName(text);
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void runContextMenu(QMenu* menu, const QPoint& globalPosition)
{
    setMenuAccelerators(menu->actions(), true);
    // Blocks until the menu closes; the caller must not use the pointer afterwards.
    menu->exec(globalPosition);
    delete menu;
}

} // namespace QT_EXT
