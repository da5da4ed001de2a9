/*
 * Shows search words as ticked rows and collects those the user unticks. setItems fills the rows
 * and m_items side by side, and canAccept follows each unticked row's number back into m_items to
 * build m_removedItems.
 */
#include "player/dialogs/tagslabeldlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>

TagsLabelDlg::TagsLabelDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lwTags(new QListWidget(this))
    , buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("TagsLabelDlg"));
    setWindowTitle(tr("Tags"));
    lwTags->setObjectName(QStringLiteral("lwTags"));
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(lwTags, 0, 0);
    grid->addWidget(buttonBox, 1, 0);
    resize(295, 475);
    setButtonBox(buttonBox, nullptr);
}

// A row's data is its place in the kept list, so a row names its item
// without a pointer in a variant.
void TagsLabelDlg::setItems(const SearchHistoryList& items)
{
    lwTags->clear();
    m_items.clear();
    for (const auto& item : items) {
        if (item->text().isEmpty())
            continue;
        auto* row = new QListWidgetItem(item->text(), lwTags);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
        // The size before the append is this item's place. For the texts a, empty, b the rows get
        // 0 and 1, since the empty one enters neither list.
        row->setData(Qt::UserRole, m_items.size());
        m_items.append(item);
    }
}

bool TagsLabelDlg::canAccept()
{
    // Starts afresh, so an earlier accept leaves no items behind.
    m_removedItems.clear();
    for (int row = 0; row < lwTags->count(); ++row) {
        const QListWidgetItem* entry = lwTags->item(row);
        if (entry->checkState() == Qt::Unchecked)
            m_removedItems.append(m_items.value(entry->data(Qt::UserRole).toInt()));
    }
    return true;
}
