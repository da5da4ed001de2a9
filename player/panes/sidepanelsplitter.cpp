/*
 * Places the divider once, as soon as the width allows, and saves its position when the panel is
 * hidden or the splitter destroyed. m_placed links the two: until the handle has been placed,
 * nothing is saved, so a kept position is not overwritten by a layout that was never set.
 */
#include "player/panes/sidepanelsplitter.h"

#include "player/storage/appsettings.h"

#include <QResizeEvent>

namespace {

const int kHandleWidth = 4;

} // namespace

SidePanelSplitter::SidePanelSplitter(QWidget* center, QWidget* panel, const QString& name, int panelWidth,
                                     QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_panel(panel)
    , m_panelWidth(panelWidth)
{
    setObjectName(name);
    setHandleWidth(kHandleWidth);
    setChildrenCollapsible(false);
    addWidget(center);
    addWidget(panel);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    // Focus given to the pane's center goes on to its own center widget.
    setFocusProxy(center);
    center->show();
}

SidePanelSplitter::~SidePanelSplitter()
{
    keepPosition();
}

void SidePanelSplitter::showPanel(bool show)
{
    // Saved before hiding, because keepPosition ignores a hidden panel.
    if (!show)
        keepPosition();
    m_panel->setVisible(show);
    placeHandle();
}

bool SidePanelSplitter::isPanelShown() const
{
    // Asks for the panel's own state: isVisible() would also be false while only the window around
    // it is not shown.
    return !m_panel->isHidden();
}

void SidePanelSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    placeHandle();
}

void SidePanelSplitter::placeHandle()
{
    // At 800 pixels with a panel of 250 and a handle of 4, the center gets 546. At 254 or less
    // nothing is left for it, and a later resize tries again.
    const int centerWidth = width() - m_panelWidth - handleWidth();
    if (m_placed || !isPanelShown() || centerWidth <= 0)
        return;
    m_placed = true;
    setSizes({centerWidth, m_panelWidth});
    // Comes after setSizes, so that a kept position replaces the default one.
    AppSettings::instance().restoreSplitterState(this);
}

void SidePanelSplitter::keepPosition()
{
    if (m_placed && isPanelShown())
        AppSettings::instance().saveSplitterState(this);
}
