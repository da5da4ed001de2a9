#pragma once

#include <QPointer>
#include <QScrollArea>

class TagsLabel;

// The strip that holds a row of tags (its TagsLabel): white, rounded, one
// line high, no scroll bars (the label scrolls it with the wheel). GUI
// thread only.
class TagsLabelScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit TagsLabelScroll(QWidget* parent = nullptr);

    // Null once an owner put a widget of its own in its place.
    TagsLabel* label() const;
    // A fresh label in place of the old one, which is deleted.
    void createLabel();

private:
    QPointer<TagsLabel> m_label;
};
