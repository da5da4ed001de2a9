#pragma once

#include <QScrollArea>

// The strip that holds a row of tags: white, rounded, one line high, no
// scroll bars (the row scrolls through its own wheel handling). GUI thread
// only.
class TagsLabelScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit TagsLabelScroll(QWidget* parent = nullptr);
};
