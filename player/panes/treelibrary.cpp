#include "player/panes/treelibrary.h"

#include "player/dialogs/stylesheets.h"
#include "player/storage/appsettings.h"

#include <QHeaderView>

TreeLibrary::TreeLibrary(QWidget* parent)
    : QTreeWidget(parent)
    , m_theme(AppSettings::instance().GetStyleTheme())
{
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeLibrary::slot_SelectionChanged);
    initHeader();
}

void TreeLibrary::initHeader()
{
    setColumnCount(1);
    setHeaderLabels({tr("Playing").remove(QLatin1Char('&'))});
    setIndentation(0);
    setIconSize(QSize(128, 256));
    header()->setSectionsMovable(false);
    setUniformRowHeights(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(AppSettings::instance().styleSheet(StyleSheetTreeView, m_theme));
}

void TreeLibrary::slot_SelectionChanged()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    emit signal_selectionChanged(rows.first(), 0, false);
    setCurrentItem(nullptr);
}
