#pragma once

#include "player/panes/treebaseframe.h"

namespace QT_EXT {
class LabelEx;
}

// A black frame that shows one picture centred in a label, the full height
// less a margin at top and bottom. GUI thread only.
class TreeImageFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeImageFrame(QWidget* parent = nullptr);

    QT_EXT::LabelEx* imageLabel() const { return m_label; }
    // 0: as wide as the frame is high, less the margin.
    void setImageWidth(int width) { m_imageWidth = width; }
    void setMargin(int margin) { m_margin = margin; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QT_EXT::LabelEx* m_label;
    int m_imageWidth = 0;
    int m_margin = 2;
};
