/*
 * Turns typing in a line edit into a suggestion list and feeds the chosen entry back into the
 * edit. An edit by the user restarts a single-shot timer; its timeout runs autoSuggest, which
 * remembers the typed text and asks the suggestor, whose ready signal brings the answer to
 * suggestionsReady. While the popup is open it receives the keys, so the event filter decides
 * whether the list, this class or the edit handles each one. The remembered text is what a
 * cancelled completion goes back to.
 */
#include "qtextlib/autocompleter.h"

#include "qtextlib/suggestor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace QT_EXT {

namespace {

const int kSuggestDelayMs = 600;

bool movesInList(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

AutoCompleter::AutoCompleter(QWidget* anchor, QLineEdit* editor)
    : QObject(anchor)
    , m_anchor(anchor)
    , m_popup(new QListWidget)
    , m_timer(new QTimer(this))
{
    // A Qt::Popup window takes over keyboard and mouse while it is open, which is why the event
    // filter has to pass typing on to the edit.
    m_popup->setWindowFlags(Qt::Popup);
    m_popup->setWindowOpacity(0.9);
    m_popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_popup->setMouseTracking(true);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setFocusProxy(anchor);
    m_popup->installEventFilter(this);
    connect(m_popup, &QListWidget::itemClicked, this, &AutoCompleter::doneCompletion);

    m_timer->setSingleShot(true);
    m_timer->setInterval(kSuggestDelayMs);
    connect(m_timer, &QTimer::timeout, this, &AutoCompleter::autoSuggest);
    setEditor(editor);
}

AutoCompleter::~AutoCompleter()
{
    // The popup was created without a parent, so no parent deletes it.
    delete m_popup;
}

void AutoCompleter::setEditor(QLineEdit* editor)
{
    // Without this the former edit would go on starting the timer after the switch.
    if (m_editor)
        m_editor->disconnect(m_timer);
    m_editor = editor;
    // Only the user's own edits ask for suggestions, not texts set by code.
    connect(editor, &QLineEdit::textEdited, m_timer, QOverload<>::of(&QTimer::start));
}

void AutoCompleter::setSuggestor(Suggestor* suggestor)
{
    if (m_suggestor)
        m_suggestor->disconnect(this);
    m_suggestor = suggestor;
    if (suggestor)
        connect(suggestor, &Suggestor::ready, this, &AutoCompleter::suggestionsReady);
}

void AutoCompleter::autoSuggest()
{
    if (!m_suggestEnabled)
        return;
    // Recorded before the request, because restoreTypedText and the selection in
    // currentItemChanged both measure against this text.
    m_typedText = m_editor->text();
    if (m_typedText.isEmpty())
        m_popup->hide();
    else if (m_suggestor)
        m_suggestor->requestSuggestions(m_typedText);
}

void AutoCompleter::suggestionsReady(const QStringList& suggestions)
{
    // An answer to an earlier request can arrive after preventSuggest; the flag keeps it from
    // opening the popup.
    if (m_suggestEnabled)
        showSuggestions(suggestions);
}

// An empty list leaves the popup as it is, open or not.
void AutoCompleter::showSuggestions(const QStringList& suggestions)
{
    if (suggestions.isEmpty())
        return;
    m_popup->setUpdatesEnabled(false);
    m_popup->clear();
    m_popup->addItems(suggestions);
    // With no current entry, Return goes to the edit as an ordinary key until the user picks a
    // row.
    m_popup->setCurrentItem(nullptr);
    m_popup->adjustSize();
    m_popup->setUpdatesEnabled(true);

    const int rowHeight = m_popup->sizeHintForRow(0);
    // The height assumes rows as tall as the first: 5 suggestions of 20 pixels give 5 * 20 + 4 =
    // 104.
    m_popup->resize(m_anchor->width(), rowHeight * suggestions.size() + 4);
    m_popup->move(m_anchor->mapToGlobal(QPoint(0, m_anchor->height())));
    m_popup->show();
}

void AutoCompleter::doneCompletion()
{
    // A timer still running would ask again and could reopen the popup over the accepted text.
    m_timer->stop();
    closePopup();
    const QListWidgetItem* item = m_popup->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    m_editor->setText(text);
    emit suggestionAccepted(text);
}

void AutoCompleter::preventSuggest()
{
    m_timer->stop();
    m_suggestEnabled = false;
    m_popup->hide();
}

void AutoCompleter::enableSuggest()
{
    m_suggestEnabled = true;
}

void AutoCompleter::currentItemChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    item->setSelected(true);
    m_editor->setText(item->text());
    // Selects the part the user did not type: with "ca" typed and the entry "cats", the selection
    // starts at 2 and covers 2 characters, so further typing replaces "ts".
    const int typed = m_typedText.length();
    m_editor->setSelection(typed, item->text().length() - typed);
}

bool AutoCompleter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_popup)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a press outside the list reaches the popup window itself.
        closePopup();
        restoreTypedText();
        return true;
    case QEvent::KeyPress:
        return popupKeyPress(static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

// Keys that do not move in the list go on to the edit, so typing goes on.
bool AutoCompleter::popupKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (movesInList(key))
        return false;
    if (key == Qt::Key_Escape) {
        closePopup();
        restoreTypedText();
        return true;
    }
    // Without a current entry, Return falls through to the edit below, as other keys do.
    if ((key == Qt::Key_Enter || key == Qt::Key_Return) && m_popup->currentItem()) {
        doneCompletion();
        return true;
    }
    closePopup();
    // Calls the edit's handler directly through the public QObject::event, so event filters
    // installed on the edit do not see this key.
    static_cast<QObject*>(m_editor.data())->event(event);
    return true;
}

void AutoCompleter::closePopup()
{
    m_popup->hide();
    m_editor->setFocus();
}

void AutoCompleter::restoreTypedText()
{
    // setText does not emit textEdited, so restoring the text starts no new request.
    m_editor->setText(m_typedText);
}

} // namespace QT_EXT
