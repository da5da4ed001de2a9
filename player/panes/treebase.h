#pragma once

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QTreeWidget>

#include <memory>

class QAction;
class QMenu;
class TreeItem;

namespace QT_EXT {
class IconMenu;
}

// Who holds a station record a list shows: one rule for the three kinds of
// station list, the widget lists (TreeBase, TreeBaseStations), the model
// lists (TreeStations over a StationsModel) and the HTML lists
// (TreeStationView).
// - No list frees a station record, and no row, model item, page element or
//   menu action carries a record's address. A widget row carries the key of
//   its record in the list's own record map; a model item, a page element
//   and a station action carry the station id, which the list looks up in
//   its own id map. A key or id the list no longer knows finds nothing, so
//   a row that outlives its record does no harm.
// - A record the list keeps beyond a call is held by Preset::PresetPtr,
//   shared with the store it came from (the program's cache, the
//   favourites, a search's results): a widget row's TreeStationItem and the
//   HTML list's id map hold it so. A model list shows its caller's list,
//   whose owner holds the records the same way until it hands the list
//   another.
// - The lists learn of station changes from StationEvents, by station id.

// The base of the widget lists of the panes. Rows carry records (TreeItem)
// that the list keeps in its record map; link rows paint one bold blue
// text; a strip of icons per row type shows over the hovered row; the
// header offers a column menu, on a right click and from its menu symbol,
// and keeps its state in the settings under "<object name>_tree". It
// reports the user's column changes so that the main window can give every
// station list the same layout. The lists react through the extension
// points below.
// Sources: treebase.cpp (construction, header and columns), treebase_rows.cpp
// (rows and records), treebase_hover.cpp (icon strips, hover, link rows).
// GUI thread only.
class TreeBase : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeBase(QWidget* parent = nullptr);
    ~TreeBase() override;

    // ---- extension points ----------------------------------------------------
    // The only virtual operations. TreeBaseStations replaces initList,
    // clearList, the column hooks (setupColumns, isColumnInMenu,
    // resetColumns, toggleExpandLastColumn), isSameRecord, itemActivated,
    // onSelectionChanged, showContextMenu, prepareIconMenu and
    // moreRowClicked (its TreeLastFM clearList, showContextMenu,
    // itemExpanded and iconMenuFor again);
    // TreeLibrary itemRecordAt, itemDoubleClicked, itemActivated and
    // showContextMenu.
    virtual void initList();
    virtual void clearList();
    virtual void setupColumns();
    virtual bool isColumnInMenu(int column);
    virtual void resetColumns();
    // The new stretch-last-section setting.
    virtual bool toggleExpandLastColumn();
    virtual bool isSameRecord(const TreeItem* a, const TreeItem* b) const;
    virtual TreeItem* itemRecordAt(const QTreeWidgetItem* item, int column) const;
    virtual void itemDoubleClicked(QTreeWidgetItem* item, int column);
    virtual void itemActivated(QTreeWidgetItem* item, int column);
    virtual void onSelectionChanged();
    virtual void showContextMenu(const QPoint& globalPosition);
    virtual void prepareIconMenu(QTreeWidgetItem* item, QT_EXT::IconMenu* menu);
    virtual void moreRowClicked();
    virtual void itemExpanded(QTreeWidgetItem* item);

    // ---- rows, icon strips and the header menu ----------------------------------
    bool headerSignalsEnabled() const { return m_headerSignals; }
    bool isListLoaded() const { return m_listLoaded; }
    bool fillHeaderMenu(QMenu* menu);
    QTreeWidgetItem* addTextRow(const QString& text);
    // The text loses its "&"; a type other than 0 gives the row a record.
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, int column, const QString& text, int type, const QIcon& icon,
                             bool withPlaceholder);
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, int column, const QString& text, int type,
                             const char* iconResourcePath, bool withPlaceholder);
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, int type, const QIcon& icon, bool withPlaceholder);
    void collapseOthers(QTreeWidgetItem* item);
    void collapsePrevious(QTreeWidgetItem* item);
    void hideIconMenus();
    // action is fired by a click, altAction while the item's state is on
    // (its hover image shows then).
    void addIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                         const QString& toolTip, const QString& hoverImagePath, QAction* altAction);
    void addPlainIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                              const QString& toolTip);
    void showElidedText(QTreeWidgetItem* item);
    TreeItem* itemRecord(const QTreeWidgetItem* item) const;
    void itemCollapsed(QTreeWidgetItem* item);
    void showHeaderMenu(const QPoint& globalPosition);
    void redrawItem(QTreeWidgetItem* item);
    QT_EXT::IconMenu* iconMenu(int rowType) const;
    virtual QT_EXT::IconMenu* iconMenuFor(const TreeItem* record) const;

    // ---- state -----------------------------------------------------------
    void setHeaderSignalsEnabled(bool enabled) { m_headerSignals = enabled; }
    void setListLoaded(bool loaded) { m_listLoaded = loaded; }
    void setLinkRows(bool on);
    void setHeaderMenuEnabled(bool on);
    bool isHeaderMenuEnabled() const { return m_headerMenu; }
    void setResetEntry(bool on) { m_resetEntry = on; }
    void setSaveOnClose(bool on) { m_saveOnClose = on; }
    bool saveOnClose() const { return m_saveOnClose; }
    bool isInitialised() const { return m_initialised; }
    QTreeWidgetItem* contextItem() const { return m_contextItem; }
    void setContextItem(QTreeWidgetItem* item) { m_contextItem = item; }
    // The row whose left-button press asks for more rows.
    QTreeWidgetItem* pagingRow() const { return m_pagingRow; }
    void setPagingRow(QTreeWidgetItem* row) { m_pagingRow = row; }
    QFont boldFont() const { return m_boldFont; }

    // ---- columns ---------------------------------------------------------
    // Change the header without reporting it, so that repeating a change
    // in the other lists does not come back.
    void resizeHeaderSection(int section, int size);
    void moveHeaderSection(int logicalIndex, int from, int to);
    // Stores the header state under "<object name>_tree" when the header
    // changed since the last time.
    void saveHeaderStateIfChanged();
    // Stores it unless the layout was reset.
    void saveColumnState();
    bool restoreColumnState(const QByteArray& state);
    // Saves the layout and reports the change only when the state differs.
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    void toggleColumn(int column);
    int addColumn(const QString& text, Qt::Alignment alignment);
    bool setColumnText(int column, const QString& text);

    // ---- rows ------------------------------------------------------------
    int topLevelIndex(QTreeWidgetItem* item) const;
    bool isTopLevel(QTreeWidgetItem* item) const { return topLevelIndex(item) >= 0; }
    // Detaches the row (not deleted); its former index, -1 when not found.
    int takeItem(QTreeWidgetItem* item);
    // Depth first, in document order, below parent (the top level when null).
    QTreeWidgetItem* findItem(QTreeWidgetItem* parent, int column, const TreeItem* record) const;
    QTreeWidgetItem* firstItem() const;
    QTreeWidgetItem* lastItem() const;
    // Keeps the record in the list's map and hangs its key on the row
    // (column 0, Qt::UserRole).
    void holdRecord(QTreeWidgetItem* row, const QSharedPointer<TreeItem>& record);
    // Takes the row out, forgets it wherever the list points at it, lets go
    // of its record and deletes it.
    void removeRow(QTreeWidgetItem* row);

signals:
    void signal_columnResized(QTreeWidget* list, int logicalIndex, int oldSize, int newSize);
    void signal_columnMoved(QTreeWidget* list, int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void signal_selectionChanged(QTreeWidgetItem* item, uint type, bool refresh);
    void signal_RemoveAll();
    void columnVisibilityChanged(QTreeWidget* list, int column);

public slots:
    void slot_DoubleClicked(QTreeWidgetItem* item, int column);
    void slot_Collapsed(QTreeWidgetItem* item);
    void slot_Expanded(QTreeWidgetItem* item);
    void slot_ContextMenu(const QPoint& position);
    void slot_selectionChanged();
    void slot_stationActivated(QTreeWidgetItem* item, int column);
    void slot_ExpandLastColumn();
    void slot_HeaderContextMenuRequested(const QPoint& position);
    void slot_ToggleColumnActionTriggered(bool checked);
    void slot_sectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slot_sectionResized(int logicalIndex, int oldSize, int newSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void changeEvent(QEvent* event) override;

private:
    void installHeader();
    // False when the move ends here (no row, record or strip).
    bool trackHover(QMouseEvent* event);
    void placeIconMenu(QT_EXT::IconMenu* menu, QTreeWidgetItem* row);
    // Shows the prepared strip when the mouse lies within its range.
    void showIconMenuInRange(QT_EXT::IconMenu* menu, QTreeWidgetItem* row, int mouseX);
    void setHandCursor(bool hand);
    void clearHover();

    QTreeWidgetItem* m_contextItem = nullptr;
    bool m_resetEntry = false;
    bool m_saveOnClose = true;
    QTreeWidgetItem* m_pagingRow = nullptr;
    // The rows' records by the key each row carries; a key the map no
    // longer holds finds no record.
    QHash<quint64, QSharedPointer<TreeItem>> m_records;
    quint64 m_nextRecordKey = 1;
    QPointer<QAction> m_expandAction;
    bool m_headerMenu = false;
    bool m_initialised = false;
    QTreeWidgetItem* m_hoveredRow = nullptr;
    bool m_handCursor = false;
    bool m_elidedTextHint = true;
    bool m_linkRows = false;
    int m_hoveredColumn = -1;
    QMap<int, std::shared_ptr<QT_EXT::IconMenu>> m_iconMenus;
    bool m_headerSignals = false;
    bool m_listLoaded = false;
    bool m_columnSignalsActive = true;
    QString m_emptyText;
    QCursor m_handCursorShape{Qt::PointingHandCursor};
    QCursor m_arrowCursor{Qt::ArrowCursor};
    QFont m_boldFont;
    QFont m_normalFont;
    bool m_headerChanged = false;
};
