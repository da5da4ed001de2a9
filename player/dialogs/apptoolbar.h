#pragma once

#include "qtextlib/toolbarbase.h"

class QDragEnterEvent;
class QDropEvent;

// A tool bar that takes dragged stations ("text/station_id"): it accepts
// the drag and hands the drop to its window, which places the station
// button. Its menu shows and hides the window's tool
// bars. GUI thread only.
class AppToolBar : public QT_EXT::ToolBarBase
{
    Q_OBJECT
public:
    explicit AppToolBar(QWidget* parent = nullptr);

    static const char* stationMimeType() { return "text/station_id"; }

    // One checkable entry per tool bar of the window, then "Configure
    // toolbars...".
    void showContextMenu(const QPoint& globalPos) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
