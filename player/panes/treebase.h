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

// The base of the widget lists of the panes. Rows carry records (TreeItem)
// that the list owns; link rows paint one bold blue text; a strip of icons
// per row type shows over the hovered row; the header offers a column menu
// and keeps its state in the settings under "<object name>_tree". It
// reports the user's column changes so that the main window can give every
// station list the same layout. The lists react through the virtual hooks.
// Sources: treebase.cpp (construction, header and columns), treebase_rows.cpp
// (rows and records), treebase_hover.cpp (icon strips, hover, link rows).
// GUI thread only.
class TreeBase : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeBase(QWidget* parent = nullptr);
    ~TreeBase() override;

    // ---- hooks -----------------------------------------------------------
    virtual void initList();
    virtual bool headerSignalsEnabled() const { return m_headerSignals; }
    virtual bool isListLoaded() const { return m_listLoaded; }
    virtual void clearList();
    virtual bool fillHeaderMenu(QMenu* menu);
    virtual QTreeWidgetItem* addTextRow(const QString& text);
    // The text loses its "&"; a type other than 0 gives the row a record.
    virtual QTreeWidgetItem* addItem(QTreeWidgetItem* parent, int column, const QString& text, int type,
                                     const QIcon& icon, bool withPlaceholder);
    virtual QTreeWidgetItem* addItem(QTreeWidgetItem* parent, int column, const QString& text, int type,
                                     const char* iconResourcePath, bool withPlaceholder);
    virtual QTreeWidgetItem* addRow(QTreeWidgetItem* parent, int type, const QIcon& icon, bool withPlaceholder);
    virtual void collapseOthers(QTreeWidgetItem* item);
    virtual void collapsePrevious(QTreeWidgetItem* item);
    virtual void hideIconMenus();
    // action is fired by a click, altAction while the item's state is on
    // (its hover image shows then).
    virtual void addIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                                 const QString& toolTip, const QString& hoverImagePath, QAction* altAction);
    virtual void addPlainIconMenuItem(QAction* action, const QSize& size, int rowType, const QString& imagePath,
                                      const QString& toolTip);
    virtual void showElidedText(QTreeWidgetItem* item);
    virtual void setupColumns();
    virtual bool isColumnInMenu(int column);
    virtual void resetColumns();
    // The new stretch-last-section setting.
    virtual bool toggleExpandLastColumn();
    virtual bool isSameRecord(const TreeItem* a, const TreeItem* b) const;
    virtual TreeItem* itemRecord(const QTreeWidgetItem* item) const;
    virtual TreeItem* itemRecordAt(const QTreeWidgetItem* item, int column) const;
    virtual void itemExpanded(QTreeWidgetItem* item);
    virtual void itemCollapsed(QTreeWidgetItem* item);
    virtual void showHeaderMenu(const QPoint& globalPosition);
    virtual void showContextMenu(const QPoint& globalPosition);
    virtual void itemDoubleClicked(QTreeWidgetItem* item, int column);
    virtual void itemActivated(QTreeWidgetItem* item, int column);
    virtual void onSelectionChanged();
    virtual void prepareIconMenu(QTreeWidgetItem* item, QT_EXT::IconMenu* menu);
    virtual void moreRowClicked();
    virtual void redrawItem(QTreeWidgetItem* item);
    virtual QT_EXT::IconMenu* iconMenu(int rowType) const;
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
