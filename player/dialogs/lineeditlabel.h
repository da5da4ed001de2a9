#pragma once

#include "qtextlib/lineeditfilter.h"

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;

// A search box that pops up over a label (the window's status line, the
// quick filter of a list) and hides itself when it loses the focus or on
// Escape, Return, Enter, Up or Down. Hidden until its owner shows it.
// GUI thread only.
class LineEditLabel : public QT_EXT::LineEditFilter
{
    Q_OBJECT
public:
    explicit LineEditLabel(QWidget* parent = nullptr);

signals:
    // Only after a key ended the use, not after a lost focus.
    void signal_Hidden();

public slots:
    void slot_contextMenuEvent(QContextMenuEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Set while the box's context menu has the focus: losing the focus to
    // the menu keeps the box open.
    bool m_menu = false;
};
