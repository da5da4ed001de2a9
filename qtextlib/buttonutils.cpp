/*
 * Assigns accelerators in list order, so earlier buttons get the first claim on a letter; one set
 * of used letters is carried through the whole call.
 */
#include "qtextlib/buttonutils.h"

#include "qtextlib/widgethelpers.h"

#include <QAbstractButton>
#include <QSet>

namespace QT_EXT {

ButtonUtils::ButtonUtils(QObject* parent)
    : QObject(parent)
{
}

void ButtonUtils::setButtonAccelerators(const QList<QAbstractButton*>& buttons)
{
    QSet<QChar> used;
    QSet<QAbstractButton*> handled;
    for (QAbstractButton* button : buttons) {
        // A button listed twice must not compete with its own letter.
        if (!button || handled.contains(button))
            continue;
        handled.insert(button);
        QString text = button->text();
        if (!keepOwnAccelerator(text, used))
            addAccelerator(text, used);
        button->setText(text);
    }
}

} // namespace QT_EXT
