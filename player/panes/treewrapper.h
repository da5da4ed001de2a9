#pragma once

#include "player/storage/preset.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TreeStationView;
class TreeStations;

// One station pane seen as one object: the pane's HTML view and its tree
// list, whichever it has; lookups ask the view first. Station changes reach
// both through StationEvents, not through here. Owns neither. GUI thread
// only.
class TreeWrapper : public QObject
{
    Q_OBJECT
public:
    explicit TreeWrapper(QObject* parent = nullptr);

    void reload(bool force);

    TreeStationView* view() const;
    void setView(TreeStationView* view);
    TreeStations* tree() const;
    void setTree(TreeStations* tree);

    void initViews();

    // The view's list; an empty one without a view.
    QList<Preset::PresetPtr>& stations();
    // With a view only the view is asked, even when it knows no such record.
    Preset* presetById(const QString& stationId) const;
    Preset* presetByUrl(const QString& url) const;
    // False without a view: the tree list is not asked.
    bool containsStation(const QString& stationId) const;
    bool isLoaded() const;

private:
    // Guarded: the pane that owns them may go first.
    QPointer<TreeStationView> m_view;
    QPointer<TreeStations> m_tree;
    QList<Preset::PresetPtr> m_ownStations;
};
