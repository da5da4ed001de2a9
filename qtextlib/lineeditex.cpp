/*
 * Feeds delayed searches, screen reader text and the hint from the edit's own events. A text
 * change sets m_searchPending and starts the timer if there is none; the timer then keeps ticking,
 * and a tick with a change pending emits signal_Search if the text differs from m_lastSearch. Key
 * presses and cursor moves go through updateAccessibleText, which sets the description and signals
 * it to a surrounding box.
 */
#include "qtextlib/lineeditex.h"

#include "qtextlib/edithelpers.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace QT_EXT {

LineEditEx::LineEditEx(QWidget* parent)
    : QLineEdit(parent)
    , m_hintFont(QStringLiteral("Segoe UI"), 8)
{
    setFont(QFont(QStringLiteral("Segoe UI"), 8));
    connect(this, &QLineEdit::textChanged, this, &LineEditEx::slot_textTextChanged);
    connect(this, &QLineEdit::cursorPositionChanged, this, &LineEditEx::slot_cursorPositionChanged);
}

void LineEditEx::setHintText(const QString& text)
{
    if (m_hintFont.family().isEmpty())
        m_hintFont = font();
    m_hintText = text;
}

void LineEditEx::setSearchDelay(int milliseconds)
{
    m_searchDelay = milliseconds;
    // Without a timer yet, the stored delay is enough; a running one is replaced to tick at the
    // new interval, with m_searchPending kept.
    if (!m_searchTimer)
        return;
    delete m_searchTimer;
    createSearchTimer();
}

void LineEditEx::updateAccessibleText(const QString& text)
{
    setAccessibleDescriptionText(this, text);
    emit signal_updateAccessibleText(text);
}

void LineEditEx::slot_PasteAndGo()
{
    clear();
    paste();
    emit signal_Go();
}

void LineEditEx::slot_cursorPositionChanged(int, int newPosition)
{
    const QString spoken = spokenCharacter(text(), newPosition, m_spokenCharacter);
    if (spoken.isEmpty())
        return;
    m_spokenCharacter = spoken;
    updateAccessibleText(m_spokenCharacter);
}

void LineEditEx::slot_textTextChanged(const QString&)
{
    // Text set by a receiver of signal_Search must not queue another search.
    if (m_emitting || !m_searchAsYouType)
        return;
    if (!m_searchTimer)
        createSearchTimer();
    m_searchPending = 1;
}

void LineEditEx::slot_searchTimerUpdate()
{
    if (!m_searchPending)
        return;
    m_searchPending = 0;
    // Going from "ab" to "abc" and back between two ticks searches nothing.
    if (text() == m_lastSearch)
        return;
    m_lastSearch = text();
    m_emitting = true;
    emit signal_Search(m_lastSearch);
    m_emitting = false;
}

void LineEditEx::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        updateAccessibleText(text());
    // Read before the base class handles the key, as the character is gone afterwards; Delete is
    // read after it, when the next one has moved up. In "abc", Backspace at 2 gives "b" and Delete
    // at 1 gives "c".
    if (key == Qt::Key_Backspace) {
        const QString deleted = characterAt(text(), cursorPosition() - 1);
        if (!deleted.isEmpty())
            updateAccessibleText(deleted);
    }
    QLineEdit::keyPressEvent(event);
    if (key == Qt::Key_Delete) {
        const QString next = characterAt(text(), cursorPosition());
        if (!next.isEmpty())
            updateAccessibleText(next);
    }
    if (key == Qt::Key_Escape && !m_noEscapeClear)
        askParentToClear();
}

void LineEditEx::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // hasFocus() follows a focus proxy, so in a LineEditFilter the hint goes when the box has the
    // focus.
    if (text().isEmpty() && !hasFocus() && !m_hintText.isEmpty())
        paintHintText(this, this, m_hintText, m_hintFont, Qt::AlignLeft | Qt::AlignVCenter);
}

void LineEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    emit signal_contextMenuEvent(event);
    runContextMenu(createStandardContextMenu(), event->globalPos());
}

void LineEditEx::createSearchTimer()
{
    m_searchTimer = new QTimer(this);
    connect(m_searchTimer, &QTimer::timeout, this, &LineEditEx::slot_searchTimerUpdate);
    m_searchTimer->start(m_searchDelay);
}

// The surrounding box (a search box) clears itself after the key is handled.
void LineEditEx::askParentToClear()
{
    QObject* owner = parent();
    if (owner && owner->metaObject()->indexOfMethod("slot_Clear()") >= 0)
        QMetaObject::invokeMethod(owner, "slot_Clear", Qt::QueuedConnection);
}

} // namespace QT_EXT
