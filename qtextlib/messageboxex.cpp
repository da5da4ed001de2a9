#include "qtextlib/messageboxex.h"

#include "qtextlib/stringhelpers.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QAccessible>
#include <QTimer>

namespace QT_EXT {

MessageBoxEx::MessageBoxEx(QWidget* parent, bool announce)
    : QMessageBox(parent)
    , m_announce(announce)
{
}

// The timer is bound to the box: a box closed within the second is not
// announced.
void MessageBoxEx::showEvent(QShowEvent* event)
{
    if (isVisible() && m_announce)
        QTimer::singleShot(1000, this, &MessageBoxEx::slot_showEvent);
    QMessageBox::showEvent(event);
}

// A box already closed has nothing left to announce.
void MessageBoxEx::slot_showEvent()
{
    if (!isVisible())
        return;
    QAbstractButton* target = defaultButton();
    if (!target)
        target = button(QMessageBox::Ok);
    if (!target)
        target = button(QMessageBox::Yes);
    if (!target)
        return;

    QString plain = text();
    stripHtmlTags(plain);
    target->setToolTip(plain);
    QString title = windowTitle() + QLatin1String(" - ") + plain;
    setWindowTitle(title.replace(QLatin1Char('\n'), QLatin1Char(' ')));

    QAccessibleEvent nameChanged(target, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleValueChangeEvent valueChanged(target, plain);
    QAccessible::updateAccessibility(&valueChanged);
}

} // namespace QT_EXT
