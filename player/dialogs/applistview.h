#pragma once

#include "qtextlib/iconmenu.h"

#include <QListView>
#include <QModelIndex>
#include <QTimer>

class QAction;

// The list view the song and video lists build on: a strip of icons over
// the row under the mouse, a context-menu hook per row, and a hook that
// runs once the selection has stayed put for half a second, so that
// holding an arrow key down does not load every row it passes. GUI thread
// only.
class AppListView : public QListView
{
    Q_OBJECT
public:
    explicit AppListView(QWidget* parent = nullptr);

    // The row the strip was shown over last.
    QModelIndex iconMenuIndex() const;
    // A strip icon that triggers the action, xOffset pixels from the left
    // for the first icon, else after the previous one; scaled to the
    // view's icon size, at least 16 x 16.
    void addIconMenuItem(QAction* action, const QString& imageFile, int xOffset);

protected:
    virtual void iconMenuShown(QModelIndex& index, QT_EXT::IconMenu* menu);
    // The index under the mouse; invalid over empty space.
    virtual void itemContextMenu(QModelIndex index);
    virtual void selectionSettled(QModelIndex& index);

    QT_EXT::IconMenu* iconMenu() { return &m_iconMenu; }

    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private slots:
    void slot_showIconMenu(QModelIndex& index, QT_EXT::IconMenu* menu);
    void slot_timerSelChanged();

private:
    QTimer m_selectionTimer;
    QT_EXT::IconMenu m_iconMenu;
};
