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

void TreeWrapper::initViews()
{
    if (m_view)
        m_view->enableStatusMessages();
    if (m_tree)
        m_tree->initTree();
}

void TreeWrapper::updatePlayCount(Preset& station)
{
    if (m_view)
        m_view->updatePlayCount(station);
    if (m_tree)
        m_tree->updatePlayCount(&station);
}

void TreeWrapper::updateStreams(Preset& station)
{
    if (m_view)
        m_view->updateStreams(station);
    if (m_tree)
        m_tree->updateStreams(&station);
}

void TreeWrapper::updateOtherStreams(Preset& station)
{
    if (m_view)
        m_view->updateOtherStreams(station);
    if (m_tree)
        m_tree->updateOtherStreams(&station);
}

void TreeWrapper::setScheduled(const QString& stationId, bool scheduled)
{
    if (m_view)
        m_view->setScheduled(stationId, scheduled);
    if (m_tree)
        m_tree->setScheduled(stationId, scheduled);
}

void TreeWrapper::refreshStation(const QString& stationId)
{
    if (m_view)
        m_view->refreshStation(stationId);
    if (m_tree)
        m_tree->refreshStation(stationId);
}

void TreeWrapper::setListenState(const QString& stationId, int state)
{
    if (m_view)
        m_view->setListenState(stationId, state);
    if (m_tree)
        m_tree->setStationState(stationId, state);
}

void TreeWrapper::setFavoriteState(const QString& stationId, bool favorite)
{
    if (m_view)
        m_view->setFavorite(stationId, favorite);
    if (m_tree)
        m_tree->setFavoriteState(stationId, favorite);
}

void TreeWrapper::reloadStations()
{
    if (m_view)
        m_view->reload();
    if (m_tree)
        m_tree->clearList();
}

void TreeWrapper::reloadPage()
{
    if (m_view)
        m_view->reloadPage();
    if (m_tree)
        m_tree->reloadSource();
}

void TreeWrapper::addStation(Preset& station, bool show)
{
    if (m_view)
        m_view->updateStation(station, show);
    if (m_tree)
        m_tree->addStation(&station, show);
}

void TreeWrapper::removeStation(const QString& stationId, bool reload)
{
    if (m_view)
        m_view->removeStation(stationId, reload);
    if (m_tree)
        m_tree->removeStationById(stationId, reload);
}

void TreeWrapper::removeStationRecord(const Preset& station, bool reload)
{
    removeStation(station.stationId(), reload);
}

// The list keeps its own selection flag; the view only scrolls.
void TreeWrapper::scrollToStation(const QString& stationId, bool showMenu)
{
    if (m_view)
        m_view->scrollToStation(stationId);
    if (m_tree)
        m_tree->selectStation(stationId, showMenu);
}

QList<Preset::PresetPtr>& TreeWrapper::stations()
{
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
