#pragma once

#include <QSharedPointer>

class QAction;

// One item of the Record button's menus. What `kind` means depends on the
// list the window keeps the entry in (stop, start or interval entries).
struct RecordMenuEntry
{
    using Ptr = QSharedPointer<RecordMenuEntry>;

    QAction* action = nullptr; // not owned
    int kind = 0;
    // Interval or length of a timed sub-menu item; 0 for any other item
    // and for the user-defined one.
    int seconds = 0;
    // Set when the user cancelled the item's value prompt: a start with it
    // is refused.
    bool cancelled = false;
};
