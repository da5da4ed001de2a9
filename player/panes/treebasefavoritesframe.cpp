#include "player/panes/treebasefavoritesframe.h"

#include "player/panes/treestationpanelframe.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/lineeditfilter.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace {

const int kTopHeight = 40;
const int kStationPanelWidth = 120;
const QSize kFilterBoxMinimum(80, 22);
const QSize kFilterBoxMaximum(100, 22);

} // namespace

TreeBaseFavoritesFrame::TreeBaseFavoritesFrame(QWidget* parent, const QString& name)
    : TreeBaseFrame(parent, false)
{
    if (!name.isEmpty())
        setObjectName(name);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("TopFrame"));
    applyStyleSheet(top);
    auto* layout = new QGridLayout(top);
    layout->setVerticalSpacing(0);
    m_filterBox = new QT_EXT::LineEditFilter(top);
    m_filterBox->setMinimumSize(kFilterBoxMinimum);
    m_filterBox->setMaximumSize(kFilterBoxMaximum);
    m_filterBox->setHintText(tr("filter"));
    m_filterBox->setToolTip(tr("Type to filter"));
    m_filterBox->setSearchAsYouType(true);
    layout->addWidget(m_filterBox, 0, 0);
    layout->setColumnStretch(1, 1);
    connect(m_filterBox, &QT_EXT::LineEditFilter::signal_Search, this, &TreeBaseFavoritesFrame::slot_Search);
    connect(m_filterBox, &QT_EXT::LineEditFilter::signal_Cleared, this, &TreeBaseFavoritesFrame::slot_searchCleared);
    setTopWidget(top, kTopHeight);
}

void TreeBaseFavoritesFrame::showStationPanel(bool show)
{
    if (show) {
        if (!m_stationPanelFrame)
            m_stationPanelFrame = new TreeStationPanelFrame(this);
        setRightWidget(m_stationPanelFrame, kStationPanelWidth);
    } else {
        setRightWidget(nullptr, 0);
    }
    // The layout runs again at the same size.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void TreeBaseFavoritesFrame::slot_Search(const QString& text)
{
    if (text.isEmpty())
        onFilterCleared();
    else
        onFilter(text);
}

void TreeBaseFavoritesFrame::slot_searchCleared()
{
    onFilterCleared();
}

void TreeBaseFavoritesFrame::onFilterCleared()
{
}

void TreeBaseFavoritesFrame::onFilter(const QString&)
{
}

void TreeBaseFavoritesFrame::focusInEvent(QFocusEvent* event)
{
    if (QWidget* center = centerWidget())
        center->setFocus();
    else
        TreeBaseFrame::focusInEvent(event);
}
