#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QTreeWidget>

class AppStream;
class QPainter;
class QTreeWidgetItem;

// The library tree below the pane tabs: one tall row per open stream, the
// quick switcher between streams that play side by side. Selecting a
// stream row reports it (type 0) and leaves no row current. A row keeps its
// stream's address, used only while the window reports that stream among
// the open ones; the list owns no stream. GUI thread only.
class TreeLibrary : public QTreeWidget
{
    Q_OBJECT
public:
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

signals:
    void signal_selectionChanged(QTreeWidgetItem* item, uint type, bool doubleClicked);
    void signal_clearContents(uint type);
    void signal_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition);
    void signal_Favorites();

public slots:
    void slot_SelectionChanged();

protected:
    // A stream row: title, song or connecting notice, picture and markers.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void initHeader();
    void drawStreamPicture(QPainter* painter, const QRect& area, AppStream* stream) const;
    void fillStreamRow(QTreeWidgetItem* row, AppStream* stream);

    // Set while syncStreams runs: its row changes are no selection.
    bool m_updating = false;
    // StyleTheme, read once.
    int m_theme = 0;
    QPixmap m_playingMarker;
};
