/*
 * Forwards a pane's calls to its HTML view or its tree list. Both pointers turn null when their
 * widget is deleted, so each call tests them afresh and the tree takes over reloads and lookups
 * once the view is gone.
 */
#include "player/panes/treewrapper.h"

#include "player/panes/treestations.h"
#include "player/panes/treestationview.h"

TreeWrapper::TreeWrapper(QObject* parent)
    : QObject(parent)
{
}

TreeStationView* TreeWrapper::view() const
{
    return m_view;
}

void TreeWrapper::setView(TreeStationView* view)
{
    m_view = view;
}

TreeStations* TreeWrapper::tree() const
{
    return m_tree;
}

void TreeWrapper::setTree(TreeStations* tree)
{
    m_tree = tree;
}

void TreeWrapper::reload(bool force)
{
    if (m_view)
        m_view->refreshList(force);
    else if (m_tree)
        m_tree->reload(force);
}

// Prepares both, whereas reload() leaves the tree alone when there is a view.
void TreeWrapper::initViews()
{
    if (m_view)
        m_view->enableStatusMessages();
    if (m_tree)
        m_tree->initTree();
}

QList<Preset::PresetPtr>& TreeWrapper::stations()
{
    // The result is a reference the caller can change. Stations put into m_ownStations are not
    // found by the lookups below, which ask only the view or the tree.
    return m_view ? m_view->stations() : m_ownStations;
}

Preset* TreeWrapper::presetById(const QString& stationId) const
{
    if (m_view)
        return m_view->stationById(stationId);
    return m_tree ? m_tree->presetById(stationId) : nullptr;
}

Preset* TreeWrapper::presetByUrl(const QString& url) const
{
    if (m_view)
        return m_view->stationForUrl(url).data();
    return m_tree ? m_tree->presetByUrl(url) : nullptr;
}

bool TreeWrapper::containsStation(const QString& stationId) const
{
    return m_view && m_view->containsStation(stationId);
}

bool TreeWrapper::isLoaded() const
{
    if (m_view)
        return m_view->areStationsShown();
    return m_tree && m_tree->hasStationList();
}
