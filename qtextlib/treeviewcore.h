#pragma once

#include "qtextlib/iconmenu.h"

#include <QFont>
#include <QList>
#include <QPointer>

class QAction;
class QEvent;
class QMenu;
class QModelIndex;
class QMouseEvent;
class QPoint;
class QSize;
class QTimer;
class QTreeView;

namespace QT_EXT {

class IconMenuItem;

// What the program's list views share whether they hold items or show a
// model: the header layout and the sort column kept under the view's
// object name N in the default settings ("N", "N_SortColumn",
// "N_SortOrder"), restored by initTree and written 2 s after a header
// change (one write for all changes within those 2 s, and at the latest
// when the view goes); the header menu that shows and hides columns; the
// context menu of the view's actions; the hover icon bar; and the header
// and index hooks. A view derives from its Qt tree class and from this
// core and forwards its events here. Each view needs a unique object name
// before initTree; a view without one keeps nothing. GUI thread only.
class TreeViewCore
{
public:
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

protected:
    explicit TreeViewCore(QTreeView* view);
    // A header change of the last 2 seconds is not lost with the view.
    virtual ~TreeViewCore();
    TreeViewCore(const TreeViewCore&) = delete;
    TreeViewCore& operator=(const TreeViewCore&) = delete;

    virtual void onHeaderDoubleClicked(int section);
    virtual void onHeaderClicked(int section);
    virtual void onIndexDoubleClicked(const QModelIndex& index);
    virtual void onIndexActivated(const QModelIndex& index);
    virtual void onShowIconMenu(QModelIndex& index, IconMenu* menu);
    virtual bool isColumnToggleable(int column);
    // False when no menu should be shown.
    virtual bool fillHeaderMenu(QMenu* menu, const QPoint& globalPosition);

    // The view's own signals to its hooks, connected once by initTree.
    virtual void connectViewSignals() = 0;
    // The view's column signals.
    virtual void emitColumnResized(int column, int oldSize, int newSize) = 0;
    virtual void emitColumnMoved(int column, int oldVisualIndex, int newVisualIndex) = 0;

    // The view's event handlers call these before their Qt base's.
    void coreMouseMove(QMouseEvent* event);
    void coreLeave();
    void coreViewportEvent(QEvent* event);
    void coreChangeEvent(QEvent* event);

private:
    void connectSignals();
    QString sortKey(const char* name) const;
    void headerClicked(int section);
    void sectionMoved(int column, int oldVisualIndex, int newVisualIndex);
    void sectionResized(int column, int oldSize, int newSize);
    void toggleColumn(QAction* entry, bool checked);
    void expandLastColumn();

    QTreeView* m_view;
    QFont m_boldFont;
    bool m_columnSignalsEnabled = true;
    bool m_headerMenuEnabled = true;
    QPointer<QAction> m_expandLastColumnAction;
    QList<QAction*> m_contextActions;
    IconMenu m_iconMenu;
    QTimer* m_saveTimer; // runs while a save is pending; a child of the view
    bool m_signalsConnected = false;
    bool m_iconMenuEnabled = false;
    int m_sortColumn = -1;
    int m_sortOrder = 0;
};

} // namespace QT_EXT
