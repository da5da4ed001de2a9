#pragma once

#include "player/panes/treebase.h"

#include <QList>
#include <QPixmap>

class AppStream;
class QPainter;
class QTreeWidgetItem;

// The library tree below the pane tabs: one tall row per open stream, the
// quick switcher between streams that play side by side. Selecting a
// stream row reports it (type 0) and leaves no row current; the wheel steps
// through the open streams; a row's menu is the favourites' station menu.
// A row keeps its stream's address, used only while the window reports
// that stream among the open ones; the list owns no stream. GUI thread only.
class TreeLibrary : public TreeBase
{
    Q_OBJECT
public:
    // The row type of stream rows: they carry a stream, never a record.
    static const int StreamRow = QTreeWidgetItem::UserType + 1;

    explicit TreeLibrary(QWidget* parent = nullptr);

    // The rows become the given streams: rows of streams not in the list go,
    // then each stream is added or refreshed in list order.
    void syncStreams(const QList<AppStream*>& streams);
    // Adds a row for a stream without one; otherwise refreshes every row.
    void addOrUpdateStream(AppStream* stream);
    // Nothing for a stream without row.
    void updateStream(AppStream* stream);
    QTreeWidgetItem* rowOfStream(AppStream* stream) const;
    static AppStream* streamOfRow(const QTreeWidgetItem* row);
    // The row's stream while the window still reports it open, else null.
    static AppStream* openStreamOfRow(const QTreeWidgetItem* row);

    TreeItem* itemRecordAt(const QTreeWidgetItem* item, int column) const override;
    void itemDoubleClicked(QTreeWidgetItem* item, int column) override;
    void itemActivated(QTreeWidgetItem* item, int column) override;
    void showContextMenu(const QPoint& globalPosition) override;

signals:
    void signal_clearContents(uint type);
    void signal_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition);
    void signal_Favorites();

public slots:
    void slot_SelectionChanged();

protected:
    // A stream row: title, song or connecting notice, picture and markers.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The wheel switches streams instead of scrolling.
    void wheelEvent(QWheelEvent* event) override;

private:
    void initHeader();
    void drawStreamRow(QPainter* painter, const QRect& area, AppStream* stream) const;
    void drawStreamPicture(QPainter* painter, const QRect& area, AppStream* stream) const;
    void addStreamRow(AppStream* stream);
    void fillStreamRow(QTreeWidgetItem* row, AppStream* stream);
    static QString streamSummary(AppStream* stream);
    void reportRecordRow(QTreeWidgetItem* row, bool doubleClicked);

    // Set while syncStreams runs: its row changes are no selection.
    bool m_updating = false;
    // StyleTheme, read once.
    int m_theme = 0;
    QPixmap m_playingMarker;
};
