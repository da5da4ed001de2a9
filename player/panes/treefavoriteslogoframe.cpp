/*
 * Puts the logo view into the page, swaps two buttons of the top row for a sort button and turns
 * the filter row's text into a filter of the view. The sort button shows the view's own menu, so
 * the sorting itself stays in the view.
 */
#include "player/panes/treefavoriteslogoframe.h"

#include "player/panes/treefavoritesview.h"

#include <QGridLayout>
#include <QToolButton>

namespace {

// The view's filter over every text field of a station.
const int kAnyFieldFilter = 8;

} // namespace

TreeFavoritesLogoFrame::TreeFavoritesLogoFrame(QWidget* parent)
    : TreeBaseFavoritesFrame(parent, QStringLiteral("TreeFavoritesLogoFrame"))
    , m_view(new TreeFavoritesView(this))
{
    m_view->setTableLayout(false);
    setCenterWidget(m_view);
    m_view->setFocus();
    groupByButton()->hide();
    foldersButton()->hide();
    auto* sort = new QToolButton(this);
    sort->setObjectName(QStringLiteral("btSortBy"));
    sort->setMinimumHeight(22);
    sort->setText(m_view->sortMenu()->title());
    sort->setPopupMode(QToolButton::MenuButtonPopup);
    // A tool button does not take ownership of its menu, so the view's menu has to outlive its use
    // here.
    sort->setMenu(m_view->sortMenu());
    // columnCount() is one past the last column: with columns 0 to 4 the button goes into column
    // 5.
    topLayout()->addWidget(sort, 0, topLayout()->columnCount());
}

void TreeFavoritesLogoFrame::onFilter(const QString& text)
{
    // Earlier filters go first, so that the new text replaces the last one instead of adding to
    // it.
    m_view->clearFilters(false);
    m_view->applyFilter(text, kAnyFieldFilter);
}

void TreeFavoritesLogoFrame::onFilterCleared()
{
    m_view->clearFilters(true);
}
