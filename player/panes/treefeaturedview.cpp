/*
 * Fills the list from the directory client in two ways, by the text kept in setTexts() or by the
 * ranking. Both go through prepareRequest(), which stops a running request and decides whether a
 * new one has to be sent.
 */
#include "player/panes/treefeaturedview.h"

#include "player/services/brontalradioapi.h"

TreeFeaturedView::TreeFeaturedView(QWidget* parent)
    : TreeStationView(parent)
{
    setObjectName(QStringLiteral("TreeFeaturedView"));
}

void TreeFeaturedView::setTexts(const QString& text, const QString& qualifier)
{
    m_text = text;
    m_qualifier = qualifier;
}

bool TreeFeaturedView::prepareRequest(bool force)
{
    BrontalRadioAPI* client = directoryClient();
    if (client->isBusy())
        client->stopAllRequests();
    if (!force && areStationsShown()) {
        reloadPage();
        return false;
    }
    // Without force this point is reached with no stations shown, and the client's parser keeps
    // its state.
    if (force) {
        clearStations();
        client->resetParser();
    }
    setStationsShown(true);
    return true;
}

void TreeFeaturedView::reloadSource(bool force)
{
    if (!prepareRequest(force))
        return;
    setNoSort(false);
    directoryClient()->sqlStationsLike(m_text, m_qualifier, 0);
}

// The directory's order is the ranking, whatever column sorts.
void TreeFeaturedView::loadPopular(bool force)
{
    if (!prepareRequest(force))
        return;
    setNoSort(true);
    directoryClient()->sqlMostLikedStations(force);
}
