#pragma once

#include <QPoint>
#include <QTreeWidget>

class QTreeWidgetItem;

// The library tree below the pane tabs: one tall row per open stream, the
// quick switcher between streams that play side by side. Selecting a
// stream row reports it (type 0) and leaves no row current. GUI thread only.
class TreeLibrary : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeLibrary(QWidget* parent = nullptr);

signals:
    void signal_selectionChanged(QTreeWidgetItem* item, uint type, bool doubleClicked);
    void signal_clearContents(uint type);
    void signal_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition);
    void signal_Favorites();

public slots:
    void slot_SelectionChanged();

private:
    void initHeader();

    // StyleTheme, read once.
    int m_theme = 0;
};
