/*
 * Paints a hint over an empty, unfocused line edit and keeps the selection in step with the focus.
 * Both focus handlers start a timer that ends in slot_SelectText, which looks at the focus as it
 * is by then, so a quick change in and out settles on the final state.
 */
#include "player/dialogs/qlineeditex.h"

#include "player/storage/logcategories.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

// A click gives the focus before its press places the cursor, which would drop a selection made at
// once.
const int kSelectDelayMs = 100;

} // namespace

QLineEditEx::QLineEditEx(QWidget* parent)
    : QLineEdit(parent)
{
}

void QLineEditEx::setHintText(const QString& text)
{
    m_hintFont = font();
    m_hintFont.setPointSize(m_hintFont.pointSize() - 1);
    m_hintText = text;
    update();
}

void QLineEditEx::slot_PasteAndGo()
{
    clear();
    paste();
    emit signal_Go();
}

void QLineEditEx::slot_SelectText()
{
    // The flag is used up by whichever delayed step runs first, whether a gain or a loss of focus
    // started it.
    if (m_skipNextSelect) {
        m_skipNextSelect = false;
        return;
    }
    if (hasFocus())
        selectAll();
    else
        deselect();
}

void QLineEditEx::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || hasFocus() || m_hintText.isEmpty())
        return;
    QPainter painter(this);
    QRect area = rect();
    area.setLeft(2);
    area.setBottom(area.bottom() - 2);
    painter.setFont(m_hintFont);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_hintText);
}

void QLineEditEx::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    qCDebug(lcWindow) << "QLineEditEx::focusInEvent";
    QTimer::singleShot(kSelectDelayMs, this, &QLineEditEx::slot_SelectText);
}

void QLineEditEx::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    qCDebug(lcWindow) << "QLineEditEx::focusOutEvent";
    QTimer::singleShot(kSelectDelayMs, this, &QLineEditEx::slot_SelectText);
}

void QLineEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu belongs to the caller; exec() blocks until it closes, so it outlives its
    // use.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}
