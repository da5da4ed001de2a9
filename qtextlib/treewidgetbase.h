#pragma once

#include "qtextlib/iconmenu.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTreeWidget>

class QAction;
class QMenu;
class QTimer;

namespace QT_EXT {

class IconMenuItem;

// Base of the program's list views. Keeps the header layout and the sort
// column under the view's object name N in the default settings ("N",
// "N_SortColumn", "N_SortOrder"), restored by initTree and written 2 s after
// a header change (one write for all changes within those 2 s, and at the
// latest when the view goes); offers a header menu to show and hide columns,
// a context menu of the view's actions and the hover icon bar; subclasses
// react through the virtual hooks. Each view needs a unique object name
// before initTree; a view without one keeps nothing. GUI thread only.
class TreeWidgetBase : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeWidgetBase(QWidget* parent = nullptr);
    ~TreeWidgetBase() override;

    IconMenu* iconMenu() { return &m_iconMenu; }
    void setIconMenuEnabled(bool on) { m_iconMenuEnabled = on; }
    bool isIconMenuEnabled() const { return m_iconMenuEnabled; }
    // Adds the item for this view and turns the icon bar on.
    void addIconMenuItem(IconMenuItem* item, const QSize& iconSize);
    // An icon from an image file, scaled to the view's icon size; x 0 puts
    // it at the view's indentation.
    void addIconMenuItem(QAction* action, const QString& imageFile, int x);
    // Adds to the context menu; a separator every time, an action once.
    void addHiddenAction(QAction* action);

    QTreeWidgetItem* contextItem() const { return m_contextItem; }
    QFont boldFont() const { return m_boldFont; }
    void setColumnSignalsEnabled(bool on) { m_columnSignalsEnabled = on; }
    void setHeaderMenuEnabled(bool on) { m_headerMenuEnabled = on; }
    bool signalsConnected() const { return m_signalsConnected; }
    void setSignalsConnected(bool connected) { m_signalsConnected = connected; }
    int sortColumn() const { return m_sortColumn; }
    // 0 ascending, 1 descending.
    int sortOrder() const { return m_sortOrder; }
    void setSort(int column, int order);

    void restoreState();
    // False when the bytes are empty or the header refuses them; the
    // view's own header settings win over those stored with the layout.
    bool restoreHeaderState(const QByteArray& bytes);
    void scheduleSaveState();

    // Called by the subclass once its columns are set up.
    virtual void initTree();
    virtual void showHeaderMenu(const QPoint& globalPosition);
    virtual void showContextMenu(const QPoint& globalPosition);
    // Forgets the saved layout, and a layout still waiting to be saved;
    // the columns on screen stay.
    virtual void resetColumns();
    // Returns the new stretch-last-section setting.
    virtual bool toggleExpandLastColumn();
    virtual void saveState();

signals:
    void signal_columnResized(QTreeWidget* view, int column, int oldSize, int newSize);
    void signal_columnMoved(QTreeWidget* view, int column, int oldVisualIndex, int newVisualIndex);

public slots:
    // Opens the header menu when the widget is this view's header.
    void slot_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition);

protected:
    virtual void onItemExpanded(QTreeWidgetItem* item);
    virtual void onItemCollapsed(QTreeWidgetItem* item);
    virtual void onHeaderDoubleClicked(int section);
    virtual void onHeaderClicked(int section);
    virtual void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    virtual void onItemActivated(QTreeWidgetItem* item, int column);
    virtual void onIndexDoubleClicked(const QModelIndex& index);
    virtual void onIndexActivated(const QModelIndex& index);
    virtual void onSelectionChanged();
    virtual void onShowIconMenu(QModelIndex& index, IconMenu* menu);
    virtual bool isColumnToggleable(int column);
    // False when no menu should be shown.
    virtual bool fillHeaderMenu(QMenu* menu, const QPoint& globalPosition);

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void slot_Expanded(QTreeWidgetItem* item);
    void slot_Collapsed(QTreeWidgetItem* item);
    void slot_DoubleClicked(QTreeWidgetItem* item, int column);
    void slot_stationActivated(QTreeWidgetItem* item, int column);
    void slot_doubleClicked(const QModelIndex& index);
    void slot_Activated(const QModelIndex& index);
    void slot_selectionChanged();
    void slot_headerDoubleClicked(int section);
    void slot_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu);
    void slot_ContextMenu(const QPoint& position);
    void slot_HeaderContextMenu(const QPoint& position);
    void slot_headerClicked(int section);
    void slot_sectionMoved(int column, int oldVisualIndex, int newVisualIndex);
    void slot_sectionResized(int column, int oldSize, int newSize);
    void slot_ToggleColumnActionTriggered(bool checked);
    void slot_ExpandLastColumn();
    void slot_saveState();

private:
    void connectSignals();
    QString sortKey(const char* name) const;

    QTreeWidgetItem* m_contextItem = nullptr;
    QFont m_boldFont;
    bool m_columnSignalsEnabled = true;
    bool m_headerMenuEnabled = true;
    QPointer<QAction> m_expandLastColumnAction;
    QList<QAction*> m_contextActions;
    IconMenu m_iconMenu;
    QTimer* m_saveTimer; // runs while a save is pending
    bool m_signalsConnected = false;
    bool m_iconMenuEnabled = false;
    int m_sortColumn = -1;
    int m_sortOrder = 0;
};

} // namespace QT_EXT
