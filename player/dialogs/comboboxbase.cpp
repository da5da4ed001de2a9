/*
 * Fills the box lazily: showPopup calls load, which runs the virtual fill between its two signals
 * unless m_loaded is already set. Subclasses add their rows in fill and can call the base version
 * for the catch-all row.
 */
#include "player/dialogs/comboboxbase.h"

#include "player/music/windowstatus.h"

#include <QLineEdit>

namespace {

const int kMinimumContentsLength = 20;
const int kMaxVisibleRows = 30;
const int kComboMinimumHeight = 22;

} // namespace

ComboBoxBase::ComboBoxBase(QWidget* parent, bool withAllItem)
    : QComboBox(parent)
    , m_withAllItem(withAllItem)
    , m_allText(tr("All"))
    , m_boldFont(font())
{
    m_boldFont.setBold(true);
    setMinimumContentsLength(kMinimumContentsLength);
    setMaxVisibleItems(kMaxVisibleRows);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumHeight(kComboMinimumHeight);
    connect(this, &QComboBox::textActivated, this, &ComboBoxBase::slot_Activated);
    // Moving over a row with the mouse or keys reports it too, before anything is chosen.
    connect(this, &QComboBox::textHighlighted, this, &ComboBoxBase::slot_Activated);
}

void ComboBoxBase::load(bool force)
{
    if (m_loaded && !force)
        return;
    emit signal_Loading(this);
    fill();
    // Set only after fill, so isLoaded is still false while the rows are first added.
    m_loaded = true;
    emit signal_Loaded(this);
}

void ComboBoxBase::fill()
{
    if (m_withAllItem)
        insertAllItem();
}

void ComboBoxBase::insertAllItem()
{
    insertItem(0, m_allText);
}

void ComboBoxBase::clearItems()
{
    clear();
    m_loaded = false;
    if (m_withAllItem)
        insertAllItem();
}

void ComboBoxBase::selectText(const QString& text)
{
    // findText returns -1 when no row matches, and the current row then stays.
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
}

void ComboBoxBase::showPopup()
{
    if (!m_loaded)
        load(false);
    QComboBox::showPopup();
}

void ComboBoxBase::slot_Activated(const QString& text)
{
    // Without a main window the text is dropped.
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(text, 0);
}

void ComboBoxBase::clearEditText()
{
    if (QLineEdit* edit = lineEdit())
        edit->clear();
}
