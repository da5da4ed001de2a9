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
}

TagsLabel* TagsLabelScroll::createTagsLabel()
{
    if (!m_label) {
        m_label = new TagsLabel(this);
        setWidget(m_label);
    }
    return m_label;
}
