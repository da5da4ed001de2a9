// The window's own pixel layout: the form's widgets keep fixed geometries
// and are moved and stretched by the size difference on every resize.

#include "player/mainwindow/saffrel.h"

#include "player/panes/treetabsframe.h"
#include "player/storage/logcategories.h"

#include <QScreen>

namespace {

// The library area reaches this far below the top of the status bar.
const int kLibraryOverlap = 22;
const int kCancelButtonHeight = 22;
// The form's 675 pixels leave the Favorites list about 205 beside the
// station page, its second column cut: this leaves its first two columns
// room (the pane list, the list, the station page and the open streams).
const int kFirstWindowWidth = 960;
// Room kept right of a label that fills its parent.
const int kRightMargin = 4;

} // namespace

void resizeWidgetBy(QWidget* widget, const QSize& difference)
{
    QRect geometry = widget->geometry();
    geometry.setWidth(geometry.width() + difference.width());
    geometry.setHeight(geometry.height() + difference.height());
    widget->setGeometry(geometry);
}

void moveWidgetBy(QWidget* widget, const QSize& difference)
{
    const QRect geometry = widget->geometry().translated(difference.width(), difference.height());
    if (geometry.left() >= 0)
        widget->setGeometry(geometry);
}

void fitWidthToParent(QWidget* parent, QWidget* child)
{
    QRect geometry = child->geometry();
    geometry.setWidth(parent->width() - (geometry.left() + kRightMargin));
    child->setGeometry(geometry);
}

void Saffrel::slot_resize()
{
    resizeEvent(nullptr);
}

// Busy work may resize the window in steps: the saved size stays, so the
// next resize applies the whole difference.
void Saffrel::resizeEvent(QResizeEvent*)
{
    if (m_busy)
        return;
    const int dw = width() - m_savedSize.width();
    const int dh = height() - m_savedSize.height();
    relayoutPanels(dw, dh);
    m_savedSize = size();
}

void Saffrel::relayoutPanels(int dw, int dh)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{sldVolume, btVolumeMute, lblFlag, lblSpectrum1,
                                                           lblSpectrum2, lblCoverArt})
        moveWidgetBy(widget, QSize(dw, 0));
    resizeWidgetBy(tabsFrame, QSize(dw, dh));
    for (QWidget* widget : std::initializer_list<QWidget*>{frameTrackPanel, frameInfo, lblStatus})
        resizeWidgetBy(widget, QSize(dw, 0));
    fitInfoLabels();
    growLibraryArea(dw, dh);

    const QRect statusRect = statusBar->geometry();
    qCDebug(lcWindow) << "rcStatusBar.top() " << statusRect.top();
    QRect library = swLibrary->geometry();
    library.setBottom(statusRect.top() - library.top() + kLibraryOverlap);
    swLibrary->setGeometry(library);
    m_centralRect = centralWidget->geometry();

    QRect cancel = lblStreamType->geometry();
    cancel.setHeight(kCancelButtonHeight);
    cancel.setLeft(frameInfo->x() + (frameInfo->width() - btCancel->width()) / 2);
    cancel.setWidth(btCancel->width());
    btCancel->setGeometry(cancel);
}

void Saffrel::widenFirstWindow()
{
    const QScreen* shownOn = screen();
    const int room = shownOn ? shownOn->availableGeometry().width() : width();
    resize(qMax(width(), qMin(kFirstWindowWidth, room)), height());
}

void Saffrel::growLibraryArea(int dw, int dh)
{
    resizeWidgetBy(swLibrary, QSize(dw, dh));
}

void Saffrel::checkCentralOrigin()
{
    if (m_busy || !centralWidget)
        return;
    const int dl = centralWidget->x() - m_centralRect.left();
    const int dt = centralWidget->y() - m_centralRect.top();
    if (dl != 0) {
        qCDebug(lcWindow) << "left " << dl;
        relayoutPanels(-dl, 0);
    }
    if (dt != 0) {
        qCDebug(lcWindow) << "top " << dt;
        relayoutPanels(0, -dt);
    }
}

void Saffrel::fitInfoLabels()
{
    for (QWidget* label : std::initializer_list<QWidget*>{lblInfo, lblStreamType, lblTrack})
        fitWidthToParent(frameInfo, label);
}
