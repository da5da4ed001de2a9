#pragma once

#include "player/panes/treebaseframe.h"


class TreeStationPanelFrame;
namespace QT_EXT {
class LineEditFilter;
}

// The frame of the favourites pages: a top row with the filter box above
// the page's center widget, and the station panel that can show at the
// right. The filtering itself is the pages' (onFilter, onFilterCleared).
// GUI thread only.
class TreeBaseFavoritesFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    // An empty name leaves the object name as it is.
    TreeBaseFavoritesFrame(QWidget* parent, const QString& name);

    QT_EXT::LineEditFilter* filterBox() const { return m_filterBox; }
    TreeStationPanelFrame* stationPanelFrame() const { return m_stationPanelFrame; }

    // Shows the station panel at the right (made on first use) or takes
    // it away; the panel stays for later.
    virtual void showStationPanel(bool show);

public slots:
    void slot_Search(const QString& text);
    void slot_searchCleared();

protected:
    virtual void onFilterCleared();
    virtual void onFilter(const QString& text);

    void focusInEvent(QFocusEvent* event) override;

private:
    QT_EXT::LineEditFilter* m_filterBox;
    TreeStationPanelFrame* m_stationPanelFrame = nullptr; // a child, made on first use
};
