#include "qtextlib/picturelistview.h"

namespace QT_EXT {

PictureListView::PictureListView(QWidget* parent)
    : QListView(parent)
{
}

void PictureListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base repaints the items whose highlight changed.
    QListView::selectionChanged(selected, deselected);
    emit signal_selChanged(selected);
}

} // namespace QT_EXT
