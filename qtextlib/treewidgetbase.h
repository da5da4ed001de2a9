#pragma once

#include "qtextlib/treeviewcore.h"

#include <QTreeWidget>

namespace QT_EXT {

// Base of the program's item lists: a QTreeWidget with the shared view
// behaviour of TreeViewCore (saved header and sort, header menu, context
// menu of actions, icon bar) and hooks for its items. GUI thread only.
class TreeWidgetBase : public QTreeWidget, public TreeViewCore
{
    Q_OBJECT
public:
    explicit TreeWidgetBase(QWidget* parent = nullptr);
    ~TreeWidgetBase() override;

    // The view's saved sort, not QTreeWidget's.
    using TreeViewCore::sortColumn;

    QTreeWidgetItem* contextItem() const { return m_contextItem; }

signals:
    void signal_columnResized(QTreeWidget* view, int column, int oldSize, int newSize);
    void signal_columnMoved(QTreeWidget* view, int column, int oldVisualIndex, int newVisualIndex);

public slots:
    // Opens the header menu when the widget is this view's header.
    void slot_mouseButtonLeft(QWidget* widget, const QPoint& globalPosition);

protected:
    virtual void onItemExpanded(QTreeWidgetItem* item);
    virtual void onItemCollapsed(QTreeWidgetItem* item);
    virtual void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    virtual void onItemActivated(QTreeWidgetItem* item, int column);
    virtual void onSelectionChanged();

    void connectViewSignals() override;
    void emitColumnResized(int column, int oldSize, int newSize) override;
    void emitColumnMoved(int column, int oldVisualIndex, int newVisualIndex) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private slots:
    void slot_ContextMenu(const QPoint& position);

private:
    QTreeWidgetItem* m_contextItem = nullptr;
};

} // namespace QT_EXT
