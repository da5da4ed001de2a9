#pragma once

#include <QCursor>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractItemView;
class QAction;
class QMouseEvent;
class QSize;

namespace QT_EXT {

class IconMenuItem;
class MiniToolbar;

// A bar of clickable icons shown over the row of a list view under the
// mouse (the play button over a hovered station). The owning view feeds it
// its mouse moves and leaves; the menu places and shows the bar and emits
// signal_showIconMenu for each new row so that the owner sets the icons'
// states; when an icon's action fires, currentIndex names its row.
// The menu owns its items; the bar belongs to the view. GUI thread only.
class IconMenu : public QObject
{
    Q_OBJECT
public:
    explicit IconMenu(QObject* parent = nullptr);
    ~IconMenu() override;

    // The first call creates the bar as a hidden child of the view. An
    // invalid size takes the item's image size.
    void addItem(QAbstractItemView* view, IconMenuItem* item, const QSize& iconSize);
    IconMenuItem* itemById(const QAction* action) const;
    void setItemState(const QAction* action, bool state);

    // The mouse position is in the view's viewport; false when no row is
    // under it.
    bool mouseMove(QAbstractItemView* view, QMouseEvent* event);
    void leave(QAbstractItemView* view);

    void showBar();
    void hideBar();
    void repaintBar();
    void placeBar(const QRect& geometry);

    QModelIndex currentIndex() const { return m_currentIndex; }
    int count() const { return m_items.size(); }
    IconMenuItem* item(int position) const { return m_items.value(position); }
    // Left, width and height of the bar; its top comes from the row.
    QRect rect() const { return m_rect; }
    MiniToolbar* bar() const;
    void setCentreVertically(bool on) { m_centreVertically = on; }
    void setOnlyOverBar(bool on) { m_onlyOverBar = on; }
    bool onlyOverBar() const { return m_onlyOverBar; }
    void setAnyColumn(bool on) { m_anyColumn = on; }
    // An owner that puts its own cursor on the view sets this, so that a
    // leave or a new row puts the arrow back.
    void setCursorChanged(bool changed) { m_cursorChanged = changed; }

    // Hit test in the bar's own coordinates.
    IconMenuItem* itemAt(int x, int y) const;

signals:
    void signal_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu);

private:
    // False (with the bar hidden) when the mouse is over a column the bar
    // does not follow.
    bool followsColumn(QAbstractItemView* view, int mouseX);
    // Shows the bar over the row unless it shows only over its own range
    // and the mouse lies beside it, which hides it.
    void showInRange(const QModelIndex& index, int mouseX);
    void restoreCursor(QAbstractItemView* view);
    // In the view's widget coordinates.
    int barTop(QAbstractItemView* view, const QModelIndex& index) const;

    QList<IconMenuItem*> m_items;
    QRect m_rect;
    int m_spacing = 4;
    bool m_centreVertically = false;
    bool m_onlyOverBar = false;
    bool m_anyColumn = false;
    QPointer<MiniToolbar> m_bar;
    bool m_cursorChanged = false;
    int m_lastColumn = -1;
    QCursor m_arrowCursor{Qt::ArrowCursor};
    QModelIndex m_currentIndex;
    QPersistentModelIndex m_hoveredIndex;
};

} // namespace QT_EXT
