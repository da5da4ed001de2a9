/*
 * Sets up a low strip without visible scroll bars and puts a tags label in it.
 */
#include "player/panes/tagslabelscroll.h"

#include "player/panes/tagslabel.h"

namespace {

// Qt knows no focus background colour: the strip has none.
const char kStyleSheet[] = "QWidget {\tborder: 0px black;\tborder-radius: 4px;\tpadding: 2 2px;\tbackground: white; }";

} // namespace

TagsLabelScroll::TagsLabelScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setStyleSheet(QLatin1String(kStyleSheet));
    setMinimumHeight(20);
    setMaximumHeight(24);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    createLabel();
}

TagsLabel* TagsLabelScroll::label() const
{
    return m_label;
}

void TagsLabelScroll::createLabel()
{
    m_label = new TagsLabel(this);
    // The label needs its strip to move the hidden horizontal bar from its wheel handler.
    m_label->setScrollArea(this);
    // The scroll area owns its widget and deletes the one it held before.
    setWidget(m_label);
}

