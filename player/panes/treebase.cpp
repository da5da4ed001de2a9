#include "player/panes/treebase.h"

#include "player/storage/appsettings.h"

#include <QHeaderView>
#include <QScopedValueRollback>

TreeBase::TreeBase(QWidget* parent)
    : QTreeWidget(parent)
{
    connect(header(), &QHeaderView::sectionResized, this, &TreeBase::slot_sectionResized);
    connect(header(), &QHeaderView::sectionMoved, this, &TreeBase::slot_sectionMoved);
}

void TreeBase::resizeHeaderSection(int section, int size)
{
    if (header()->count() == 0)
        return;
    const QScopedValueRollback<bool> muted(m_columnSignalsActive, false);
    header()->resizeSection(section, size);
}

void TreeBase::moveHeaderSection(int logicalIndex, int from, int to)
{
    Q_UNUSED(logicalIndex)
    if (header()->count() == 0)
        return;
    const QScopedValueRollback<bool> muted(m_columnSignalsActive, false);
    header()->moveSection(from, to);
}

void TreeBase::saveHeaderStateIfChanged()
{
    if (!m_headerChanged)
        return;
    AppSettings::instance().saveTreeHeaderState(this);
    m_headerChanged = false;
}

// A muted change is still a change of this list's header: it is stored
// with the next save.
void TreeBase::slot_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    m_headerChanged = true;
    if (headerSignalsEnabled() && m_columnSignalsActive)
        emit signal_columnMoved(this, logicalIndex, oldVisualIndex, newVisualIndex);
}

void TreeBase::slot_sectionResized(int logicalIndex, int oldSize, int newSize)
{
    m_headerChanged = true;
    if (headerSignalsEnabled() && m_columnSignalsActive)
        emit signal_columnResized(this, logicalIndex, oldSize, newSize);
}
