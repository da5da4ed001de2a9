#pragma once

#include <QScrollArea>

class TagsLabel;

// The strip that holds a row of tags: white, rounded, one line high, no
// scroll bars (the row scrolls through its own wheel handling). GUI thread
// only.
class TagsLabelScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit TagsLabelScroll(QWidget* parent = nullptr);

    // Made on the first call, it replaces the strip's contents.
    TagsLabel* createTagsLabel();
    TagsLabel* tagsLabel() const { return m_label; }

private:
    TagsLabel* m_label = nullptr;
};
