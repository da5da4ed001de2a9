#pragma once

#include <QPoint>
#include <QToolBar>

class QContextMenuEvent;

namespace QT_EXT {

// Base of the program's tool bars: one place to react to a context-menu
// request. Both roads (the context-menu event of a bar built without a
// title, the custom request of one built with a title) reach the hook and
// the signal with the point in screen coordinates. The base shows no menu.
// GUI thread only.
class ToolBarBase : public QToolBar
{
    Q_OBJECT
public:
    ToolBarBase(const QString& title, QWidget* parent = nullptr);
    explicit ToolBarBase(QWidget* parent = nullptr);
    ~ToolBarBase() override;

    virtual void showContextMenu(const QPoint& globalPos);

signals:
    void signal_contextMenu(QPoint globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void slot_customContextMenuRequested(QPoint pos);

private:
    void contextMenuAt(const QPoint& globalPos);
};

} // namespace QT_EXT
