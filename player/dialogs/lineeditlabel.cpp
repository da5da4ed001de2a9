/*
 * Hides the box on an ending key or a lost focus. The one exception runs through m_menu: opening a
 * context menu sets it, and the next loss of focus clears it instead of hiding.
 */
#include "player/dialogs/lineeditlabel.h"

#include "qtextlib/lineeditex.h"
#include "qtextlib/logcategories.h"

#include <QKeyEvent>

LineEditLabel::LineEditLabel(QWidget* parent)
    : QT_EXT::LineEditFilter(parent)
{
    // A menu opened on the inner line edit is reported by this signal; contextMenuEvent handles
    // one opened on the box itself.
    connect(lineEdit(), &QT_EXT::LineEditEx::signal_contextMenuEvent, this, &LineEditLabel::slot_contextMenuEvent);
}

void LineEditLabel::slot_contextMenuEvent(QContextMenuEvent*)
{
    qCDebug(QT_EXT::lcUi) << "LineEditLabel::slot_contextMenuEvent";
    m_menu = true;
}

void LineEditLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        hide();
        emit signal_Hidden();
        break;
    default:
        break;
    }
    // Runs for every key, so the base also sees the keys that have just hidden the box.
    QT_EXT::LineEditFilter::keyPressEvent(event);
}

void LineEditLabel::focusOutEvent(QFocusEvent* event)
{
    // The flag covers a single loss of focus; the one after it hides the box again.
    if (m_menu) {
        qCDebug(QT_EXT::lcUi) << "LineEditLabel::focusOutEvent m_menu=false";
        m_menu = false;
    } else {
        qCDebug(QT_EXT::lcUi) << "LineEditLabel::focusOutEvent hiding";
        hide();
    }
    QT_EXT::LineEditFilter::focusOutEvent(event);
}

void LineEditLabel::contextMenuEvent(QContextMenuEvent* event)
{
    qCDebug(QT_EXT::lcUi) << "LineEditLabel::contextMenuEvent";
    m_menu = true;
    QT_EXT::LineEditFilter::contextMenuEvent(event);
}
