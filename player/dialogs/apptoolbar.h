#pragma once

#include "qtextlib/toolbarbase.h"

class QDragEnterEvent;
class QDropEvent;

// A tool bar that takes dragged stations ("text/station_id"): it accepts
// the drag and leaves the drop to its parent, the main window, which
// places the station button. GUI thread only.
class AppToolBar : public QT_EXT::ToolBarBase
{
    Q_OBJECT
public:
    explicit AppToolBar(QWidget* parent = nullptr);

    static const char* stationMimeType() { return "text/station_id"; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
