#pragma once

#include "player/panes/treestationframe.h"

#include <QMap>

class FavoritesTabWidget;
class FavoriteStations;
class Preset;
class QPushButton;
class TreeBaseFavoritesFrame;
class TreeFavorites;
class TreeFavoritesListFrame;
class TreeFavoritesLogoFrame;
class TreeFavoritesView;

// The Favorites pane: the list page and the logo page of the user's
// stations in one stack, switched by each page's next-view button or
// Ctrl+Q; the page shown last comes back at the next start (FavsView).
// The logo page is built and filled when first shown. GUI thread only.
class TreeFavoritesFrame : public TreeStationFrame
{
    Q_OBJECT
public:
    explicit TreeFavoritesFrame(QWidget* parent = nullptr);

    // cached shows the kept list again, else the stores are read; a shown
    // logo page is filled again too.
    void refresh(bool cached);
    // The list page has been filled since the pane was made.
    bool isListLoaded() const;
    TreeFavorites* favoritesList() const;
    TreeFavoritesListFrame* listPage() const { return m_listPage; }
    // Built when first asked for, unless it was the page shown last: the
    // pane's turn at start-up needs only the list.
    TreeFavoritesLogoFrame* logoPage();
    bool isLogoPageBuilt() const { return m_logoPage != nullptr; }
    TreeFavoritesView* logoView();
    FavoritesTabWidget* pages() const { return m_pages; }
    void reloadLogoView(FavoriteStations* store, bool force);
    void showStationPanel(bool show);
    void showStationInPanel(Preset* preset);
    void refreshFolderMenus();
    void updateStationLogoInView(const QString& stationId, bool reload);
    void switchView();

signals:
    void signal_logoViewMade(TreeFavoritesView* view);

public slots:
    // Answers the page shown after the step.
    int slot_nextView(QPushButton* button, bool next);
    void slot_tabWidgetCurrentChanged(int index);
    void slot_searchHistorySaved(TreeBaseFrame* frame);
    void slot_selChanged(Preset* preset);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static FavoriteStations* favoritesStore();
    // The pane shows the favourites as the store holds them after the
    // change (StationEvents).
    void followFavorite(const QString& stationId, bool on);
    void connectPage(TreeBaseFavoritesFrame* page);
    // Null until the logo page is built.
    TreeFavoritesView* builtLogoView() const;

    FavoritesTabWidget* m_pages;
    TreeFavoritesListFrame* m_listPage;
    TreeFavoritesLogoFrame* m_logoPage = nullptr;
    QMap<int, bool> m_loadedPages;
};
