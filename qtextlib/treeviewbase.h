#pragma once

#include "qtextlib/treeviewcore.h"

#include <QTreeView>

namespace QT_EXT {

// Base of the program's model lists: a QTreeView with the shared view
// behaviour of TreeViewCore (saved header and sort, header menu, context
// menu of actions, icon bar and the index hooks). GUI thread only.
class TreeViewBase : public QTreeView, public TreeViewCore
{
    Q_OBJECT
public:
    explicit TreeViewBase(QWidget* parent = nullptr);
    ~TreeViewBase() override;

signals:
    void signal_columnResized(QTreeView* view, int column, int oldSize, int newSize);
    void signal_columnMoved(QTreeView* view, int column, int oldVisualIndex, int newVisualIndex);

protected:
    void connectViewSignals() override;
    void emitColumnResized(int column, int oldSize, int newSize) override;
    void emitColumnMoved(int column, int oldVisualIndex, int newVisualIndex) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

} // namespace QT_EXT
