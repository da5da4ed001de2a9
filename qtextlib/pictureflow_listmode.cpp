// PictureFlow: the list mode, the same slides as an icon list.
#include "qtextlib/coverflowmodel.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/pictureflowprivate.h"
#include "qtextlib/picturelistview.h"
#include "qtextlib/slidelayout.h"

#include <QItemSelectionModel>

namespace QT_EXT {

// The list is created at the first switch to list mode and afterwards only shown or hidden. The
// flag also decides which key handler and which painting are used.
void PictureFlow::setListView(bool on)
{
    d->listViewShown = on;
    if (on && !d->listView)
        createListView();
    if (d->listView) {
        // The list covers the cover flow while shown and gives it back after.
        d->listView->resize(size());
        d->listView->setVisible(on);
    }
    // A new list has no model yet; render() supplies it through refreshListModel. Going back needs
    // only a repaint.
    if (on)
        triggerRender();
    else
        update();
}

bool PictureFlow::isListView() const
{
    return d->listViewShown;
}

void PictureFlow::createListView()
{
    d->listView = new PictureListView(this);
    d->listView->setViewMode(QListView::IconMode);
    d->listView->setUniformItemSizes(true);
    d->listView->setIconSize(slideSize());
    d->listView->setSpacing(2);
    d->listView->setContextMenuPolicy(Qt::CustomContextMenu);
    d->listView->setStyleSheet(
        QStringLiteral("QListView { background-color: %1; }").arg(backgroundColor().name()));
    connect(d->listView, &QWidget::customContextMenuRequested, this, &PictureFlow::slot_customContextMenuRequested);
    connect(d->listView, &QAbstractItemView::doubleClicked, this, &PictureFlow::slot_listDoubleClicked);
    connect(d->listView, &PictureListView::signal_selChanged, this, &PictureFlow::slot_listSelChanged);
}

void PictureFlow::refreshListModel()
{
    // setModel() gives the view a new selection model but deletes neither the old one nor the old
    // model. Both are therefore remembered before the call and deleted once the view has let go of
    // them. On the first call there is no old model or selection model, and deleting null does
    // nothing.
    QAbstractItemModel* oldModel = d->listView->model();
    QItemSelectionModel* oldSelection = d->listView->selectionModel();
    auto* model = new CoverFlowModel(&d->layout->slides, slideSize());
    model->setParent(d->listView); // so that the last model goes with the list
    d->listView->setModel(model);
    delete oldSelection;
    delete oldModel;
}

void PictureFlow::slot_customContextMenuRequested(const QPoint&)
{
    // The menu belongs to the current item, whatever the position of the click; without a current
    // item nothing is reported.
    const QModelIndex current = d->listView->currentIndex();
    if (current.isValid())
        emit centerIndexContextMenu(current.row());
}

void PictureFlow::slot_listDoubleClicked(const QModelIndex& index)
{
    if (index.isValid() && index.row() >= 0)
        emit centerIndexActivated(index.row());
}

void PictureFlow::slot_listSelChanged(const QItemSelection& selection)
{
    // A change that selects nothing is not reported, and of several newly selected items only the
    // first is. The layout's centre index is left as it is.
    const QModelIndexList indexes = selection.indexes();
    if (!indexes.isEmpty())
        emit centerIndexChanged(indexes.first().row());
}

} // namespace QT_EXT
