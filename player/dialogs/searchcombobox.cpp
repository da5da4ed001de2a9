/*
 * Keeps a sorted list of past searches and turns events of the list and the edit into signals for
 * the owner. Index changes and the edit's own signal_Go both end in this class's signal_Go;
 * m_filling holds back the former while fillHistory rebuilds the entries.
 */
#include "player/dialogs/searchcombobox.h"

#include "player/dialogs/qlineeditex.h"
#include "player/storage/appsettings.h"

#include <QKeyEvent>

namespace {

const int kEditFont = 2;

} // namespace

SearchComboBox::SearchComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_edit(new QLineEditEx)
{
    // The combo box takes ownership of the edit here, so nothing else deletes it.
    setLineEdit(m_edit);
    connect(m_edit, &QLineEditEx::signal_Go, this, &SearchComboBox::slot_PasteAndGo);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { slot_indexChanged(itemText(index)); });
    QFont font = m_edit->font();
    AppSettings::instance().GetFont(font, kEditFont);
    m_edit->setFont(font);
}

// The flag keeps the index changes of the refill from counting as choices.
void SearchComboBox::fillHistory(const SearchHistoryList& list)
{
    m_filling = true;
    clear();
    for (const QSharedPointer<SearchHistory>& item : list) {
        const QString text = item->text();
        // Case counts: "Jazz" and "jazz" both stay, while a second "jazz" is dropped.
        if (findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            addItem(text);
    }
    m_edit->clear();
    model()->sort(0, Qt::AscendingOrder);
    // The first entry added to an empty combo box becomes current and fills the edit. Going back
    // to -1 undoes this, and does so before the flag falls, so that signal_Go is not sent.
    setCurrentIndex(-1);
    m_filling = false;
}

void SearchComboBox::setHintText(const QString& text)
{
    m_edit->setHintText(text);
}

QString SearchComboBox::text() const
{
    return m_edit->text();
}

// Closing the list gives the edit the focus back: its text is not to be
// selected for that.
void SearchComboBox::hidePopup()
{
    // Set before the base call, because the focus can return to the edit while the list closes.
    m_edit->suppressNextSelect();
    QComboBox::hidePopup();
}

void SearchComboBox::slot_indexChanged(const QString&)
{
    if (!m_filling)
        emit signal_Go();
}

void SearchComboBox::slot_DeselectText()
{
    m_edit->deselect();
}

// The edit has already pasted once when its signal_Go leads here; clearing first makes this paste
// replace the text instead of doubling it.
void SearchComboBox::slot_PasteAndGo()
{
    m_edit->clear();
    m_edit->paste();
    emit signal_Go();
}

void SearchComboBox::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must be Ctrl alone: Ctrl+Shift+Down goes on to the base class.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::ControlModifier) {
        emit signal_Menu();
        return;
    }
    QComboBox::keyPressEvent(event);
}
