#pragma once

#include "player/storage/searchhistory.h"
#include "qtextlib/basedialog.h"

class QDialogButtonBox;
class QListWidget;

// The "Tags" list of a tag strip: every word ticked; the user unticks the
// words to forget, which removedItems gives after OK. GUI thread only.
class TagsLabelDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit TagsLabelDlg(QWidget* parent = nullptr);

    // Lists the items with a text, in the given order.
    void setItems(const SearchHistoryList& items);
    bool canAccept() override;
    // The unticked items in list order; filled by OK.
    SearchHistoryList removedItems() const { return m_removedItems; }

private:
    SearchHistoryList m_items;
    SearchHistoryList m_removedItems;
    QListWidget* lwTags;
    QDialogButtonBox* buttonBox;
};
