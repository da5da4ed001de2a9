#pragma once

#include "player/panes/treestations.h"
#include "player/storage/preset.h"

#include <QList>
#include <QSet>
#include <QVector>

// The favourites list of the Favorites pane: every station of the
// favourites store and the user's own stations of the favourites database,
// grouped by the GroupColumn setting, filtered by a text over the fields a
// user remembers of a station. GUI thread only.
class TreeFavorites : public TreeStations
{
    Q_OBJECT
public:
    explicit TreeFavorites(QWidget* parent = nullptr);

    // Fills the list from the stores (the store loads itself when empty);
    // true when the database added stations of the user's own.
    virtual bool loadFavorites();
    // Keeps the favourites whose name, tags, folder, comment, country (also
    // in the interface language), stream address, genre or city hold the
    // text, in any letter case. The others' rows, and groups left empty,
    // are hidden: rebuilding the rows would cost more than the search.
    void filter(const QString& text);
    const QList<Preset::PresetPtr>& allFavorites() const { return m_allFavorites; }

    // useCached shows the kept list again, else the stores are read.
    void reload(bool useCached) override;
    void reloadSource() override;
    void clearFilter() override;
    // A changed record or list makes the next filter read the fields anew.
    void refreshStation(const QString& stationId) override;
    void removeStation(const QString& stationId) override;
    void setGroupedIndentation() override;
    void adjustGroupColumn(int& column) override;
    // A reset keeps the favourites shown.
    void clearList() override;
    void applyExpandSetting() override;
    void createModel(QList<Preset*>* stations) override;

private:
    // The searched fields of one favourite, folded.
    struct FilterText
    {
        Preset* station;
        QString text;
    };

    void addFavorite(const Preset::PresetPtr& station);
    void showStatus(const QString& text);
    void makeFilterTexts();
    void reapplyRowFilter();
    // True when a row under parent stays shown.
    bool filterRowsUnder(const QModelIndex& parent);

    QList<Preset::PresetPtr> m_allFavorites;
    QList<Preset*> m_allShown;
    bool m_rowFilterOn = false;
    QSet<const Preset*> m_kept;
    // Made by the first filter after the list or a record changed: typing
    // filters the whole list on every key.
    QVector<FilterText> m_filterTexts;
};
