// The one column layout of the station lists: a change the user makes in
// one list is repeated in the others and stored at the next display tick.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treebase.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/logcategories.h"

#include <algorithm>

namespace {

const QString kStationListPrefix = QStringLiteral("TreeBaseStations");

} // namespace

// Empty while there is no tabs frame. A pane counts when it is a TreeBase and its object name
// starts with the prefix, so the name decides which lists share the layout.
QList<TreeBase*> Saffrel::stationListPanes() const
{
    QList<TreeBase*> lists;
    if (!tabsFrame)
        return lists;
    QList<QWidget*> panes;
    tabsFrame->allPanes(panes);
    for (QWidget* pane : qAsConst(panes)) {
        auto* list = qobject_cast<TreeBase*>(pane);
        if (list && list->objectName().startsWith(kStationListPrefix))
            lists.append(list);
    }
    return lists;
}

QList<TreeBase*> Saffrel::otherStationLists(QObject* sourceList, std::initializer_list<int> leftOutTypes) const
{
    QList<TreeBase*> lists = stationListPanes();
    // An empty list also stands for a missing tabs frame, so this return keeps the paneByType call
    // below from using a null pointer.
    if (lists.isEmpty())
        return lists;
    if (sourceList)
        lists.erase(std::remove_if(lists.begin(), lists.end(),
                                   [sourceList](const TreeBase* list) {
                                       // Compared by name, not by pointer: every list named like
                                       // the source is left out. A null source leaves all of them
                                       // in.
                                       return list->objectName() == sourceList->objectName();
                                   }),
                    lists.end());
    // A type without a matching TreeBase pane casts to null, and removing null changes nothing,
    // since the list holds no null entries.
    for (int type : leftOutTypes)
        lists.removeAll(qobject_cast<TreeBase*>(tabsFrame->paneByType(type)));
    return lists;
}

void Saffrel::updateTreeStationsColumnWidths(QObject* sourceList, int section, int size)
{
    qCDebug(lcWindow).noquote() << "updateTreeStationsColumnWidths "
                                       + (sourceList ? sourceList->objectName() : QString());
    // Types 18 and 19 are left out here but not for moved columns: they follow the column order
    // and keep their own widths.
    for (TreeBase* list : otherStationLists(sourceList, {18, 19, 21}))
        list->resizeHeaderSection(section, size);
    // Set even when no other list was resized, because the source's own header has changed.
    m_columnsChanged = true;
    wakeDisplayTimer();
}

void Saffrel::updateTreeStationsColumnMoved(QObject* sourceList, int logicalIndex, int oldVisualIndex,
                                           int newVisualIndex)
{
    qCDebug(lcWindow).noquote() << "updateTreeStationsColumnMoved "
                                       + (sourceList ? sourceList->objectName() : QString());
    for (TreeBase* list : otherStationLists(sourceList, {21}))
        list->moveHeaderSection(logicalIndex, oldVisualIndex, newVisualIndex);
    m_columnsChanged = true;
    wakeDisplayTimer();
}

void Saffrel::saveStationListColumns()
{
    // Goes through all the lists, the source of the change included, before the flag is cleared.
    for (TreeBase* list : stationListPanes())
        list->saveHeaderStateIfChanged();
    m_columnsChanged = false;
}
