/*
 * Keeps a picture label centred in a black frame by setting its rectangle at each resize. A new
 * width or margin therefore shows at the next resize.
 */
#include "player/panes/treeimageframe.h"

#include "qtextlib/labelex.h"

namespace {

const QString kStyleSheet = QStringLiteral("QFrame { background-color: black; color: white; }");

} // namespace

TreeImageFrame::TreeImageFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_label(new QT_EXT::LabelEx(this))
{
    setStyleSheet(kStyleSheet);
    m_label->setStyleSheet(kStyleSheet);
    setCenterWidget(m_label);
}

// The label replaces the base's layout of the center widget.
void TreeImageFrame::resizeEvent(QResizeEvent* event)
{
    TreeBaseFrame::resizeEvent(event);
    const int w = m_imageWidth != 0 ? m_imageWidth : height() - m_margin;
    // QRect includes both corner points, hence the -1. In a frame 200 wide and 100 high with
    // margin 2 and no set width, w is 98 and the label spans 51 to 148.
    m_label->setGeometry(QRect(QPoint((width() - w) / 2, m_margin), QPoint((width() - w) / 2 + w - 1, height() - m_margin)));
}
