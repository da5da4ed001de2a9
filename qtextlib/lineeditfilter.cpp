/*
 * Makes a frame with a search button, a text edit and a clear button behave as one edit field. The
 * box holds the keyboard focus as the edit's focus proxy and hands key, focus and input method
 * events on to the edit's handler. The edit's signals come back through slots here: typed
 * searches, Return and accepted suggestions leave as signal_Search, clearing as signal_Cleared.
 * setUpEdit ties an edit into this, both at construction and after setLineEdit has swapped it, so
 * settings kept in the edit, such as the hint, have to be made again after a swap.
 */
#include "qtextlib/lineeditfilter.h"

#include "qtextlib/autocompleter.h"
#include "qtextlib/clearbutton.h"
#include "qtextlib/edithelpers.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/searchbutton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace QT_EXT {

LineEditFilter::LineEditFilter(QWidget* parent)
    : QFrame(parent)
    , m_searchButton(new SearchButton(this))
    , m_edit(new LineEditEx(this))
{
    // The box is the focus widget, so input methods address it and not the edit; inputMethodQuery
    // and inputMethodEvent pass them on.
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_clearButton = new ClearButton(this);
    connect(m_clearButton, &QAbstractButton::clicked, this, &LineEditFilter::slot_Clear);
    m_leftWidget = m_searchButton;
    m_completer = new AutoCompleter(this, m_edit);
    connect(m_completer, &AutoCompleter::suggestionAccepted, this, &LineEditFilter::slot_Suggest);
    setUpEdit();
}

void LineEditFilter::setUpEdit()
{
    setFocusPolicy(m_edit->focusPolicy());
    setSizePolicy(m_edit->sizePolicy());
    setBackgroundRole(m_edit->backgroundRole());
    setPalette(m_edit->palette());

    m_edit->setSearchAsYouType(true);
    m_edit->setFrame(false);
    // A click in the edit thus focuses the box, whose focusInEvent also enables the suggestions.
    m_edit->setFocusProxy(this);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background:transparent }"));
    QPalette transparent = m_edit->palette();
    transparent.setBrush(QPalette::Base, Qt::transparent);
    m_edit->setPalette(transparent);

    connect(m_edit, &QLineEdit::textChanged, m_clearButton, &ClearButton::textChanged);
    connect(m_edit, &LineEditEx::signal_Search, this, &LineEditFilter::slot_filterSearch);
    connect(m_edit, &LineEditEx::signal_updateAccessibleText, this, &LineEditFilter::slot_updateAccessibleText);
    connect(m_edit, &QLineEdit::returnPressed, this, &LineEditFilter::slot_Search);
}

void LineEditFilter::setSearchAsYouType(bool on)
{
    m_edit->setSearchAsYouType(on);
}

void LineEditFilter::disableEscapeClear()
{
    m_edit->disableEscapeClear();
}

void LineEditFilter::setHintText(const QString& text)
{
    m_edit->setHintText(text);
}

void LineEditFilter::setHintFont(const QFont& font)
{
    m_edit->setHintFont(font);
}

// Handing in the box's own edit again must not delete it.
void LineEditFilter::setLineEdit(LineEditEx* edit)
{
    if (!edit || edit == m_edit)
        return;
    LineEditEx* old = m_edit;
    edit->setParent(this);
    m_edit = edit;
    // The old edit is still alive while the completer changes over and its geometry is read;
    // deleting it also drops its connections.
    m_completer->setEditor(edit);
    if (old) {
        edit->setGeometry(old->geometry());
        delete old;
    }
    // Turns search as you type on for the new edit, even when setSuggestor had turned it off; call
    // setSuggestor after setLineEdit.
    setUpEdit();
    // Reparenting hides a widget, so the new edit has to be shown explicitly.
    edit->show();
}

void LineEditFilter::setSuggestor(Suggestor* suggestor)
{
    // With a suggestor, a search starts from Return or an accepted suggestion, not from the timer.
    m_edit->setSearchAsYouType(false);
    m_completer->setSuggestor(suggestor);
}

void LineEditFilter::preventSuggest()
{
    m_completer->preventSuggest();
}

void LineEditFilter::applyFrameStyle()
{
    setStyleSheet(QStringLiteral("QFrame {\n"
                                 "     border: 1px black;\n"
                                 "     border-radius: 4px;\n"
                                 "     padding: 0 2px;\n"
                                 "     background: white;\n"
                                 "    }"));
}

void LineEditFilter::slot_Suggest(const QString& text)
{
    m_edit->setText(text);
    emit signal_Search(text);
}

void LineEditFilter::slot_Search()
{
    emit signal_Search(m_edit->text());
}

void LineEditFilter::slot_filterSearch(const QString& text)
{
    emit signal_Search(text);
}

void LineEditFilter::slot_Clear()
{
    m_edit->clear();
    emit signal_Cleared();
}

void LineEditFilter::slot_updateAccessibleText(const QString& text)
{
    // The description goes on the box, since that is the widget with the focus.
    setAccessibleDescriptionText(this, text);
}

bool LineEditFilter::forwardToEdit(QEvent* event) const
{
    // Straight to the edit's handler: sent through the application, an
    // ignored key would travel back up to this box.
    return static_cast<QObject*>(m_edit)->event(event);
}

bool LineEditFilter::event(QEvent* event)
{
    // Qt first asks the focus widget whether it wants a key that is also a shortcut; the edit has
    // to answer, or editing keys such as Ctrl+C could trigger a shortcut instead.
    if (event->type() == QEvent::ShortcutOverride)
        return forwardToEdit(event);
    return QFrame::event(event);
}

QSize LineEditFilter::sizeHint() const
{
    // The edit runs without a frame, which would make the hint too small; the frame is on just for
    // the measuring.
    m_edit->setFrame(true);
    const QSize hint = m_edit->sizeHint();
    m_edit->setFrame(false);
    return hint;
}

QVariant LineEditFilter::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return m_edit->inputMethodQuery(query);
}

void LineEditFilter::keyPressEvent(QKeyEvent* event)
{
    forwardToEdit(event);
}

void LineEditFilter::focusInEvent(QFocusEvent* event)
{
    forwardToEdit(event);
    m_completer->enableSuggest();
}

void LineEditFilter::focusOutEvent(QFocusEvent* event)
{
    forwardToEdit(event);
}

void LineEditFilter::inputMethodEvent(QInputMethodEvent* event)
{
    forwardToEdit(event);
}

void LineEditFilter::frameStyleOption(QStyleOptionFrame* option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (m_edit->isReadOnly())
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

// The hint is the edit's own: it draws it in its hint font.
void LineEditFilter::paintEvent(QPaintEvent*)
{
    QStyleOptionFrame option;
    frameStyleOption(&option);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

void LineEditFilter::resizeEvent(QResizeEvent* event)
{
    QStyleOptionFrame option;
    frameStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int side = height();
    // The division comes first and drops the remainder: a height of 24 gives 24 / 5 * 4 = 16. With
    // contents 200 wide the edit then gets 200 - 24 - 16 = 160, and the clear button is a square
    // of 24 at the right.
    m_searchButton->resize(side / 5 * 4, side);
    if (m_leftWidget) {
        m_leftWidget->move(contents.x() + 2, contents.y() + (contents.height() - m_leftWidget->height()) / 2);
        m_edit->setGeometry(m_leftWidget->x() + m_leftWidget->width(), 0,
                            contents.width() - side - m_leftWidget->width(), height());
    } else {
        m_edit->setGeometry(2, 0, contents.width() - side - 2, height());
    }
    m_clearButton->setGeometry(width() - side, 0, side, height());
    QFrame::resizeEvent(event);
}

} // namespace QT_EXT
