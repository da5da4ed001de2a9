#pragma once

#include <QListWidget>
#include <QPointer>

class TreeTabsFrame;

// The rows of the open panes beside the pane pages; each row holds its
// page position. A right click on the Favorites row offers the favourites'
// import and export; anywhere else it asks the host for its pane menu.
class TreeListTabs : public QListWidget
{
    Q_OBJECT
public:
    explicit TreeListTabs(QWidget* parent = nullptr);

    void setTabsFrame(TreeTabsFrame* host);

signals:
    void signal_contextMenu(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int paneTypeAtRow(const QListWidgetItem* row) const;
    void showFavoritesMenu(const QPoint& globalPosition);

    QPointer<TreeTabsFrame> m_host;
};
