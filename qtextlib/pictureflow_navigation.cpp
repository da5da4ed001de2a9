// PictureFlow: moving between slides with keys, mouse and wheel, and the
// slide size that follows the widget's height.
#include "qtextlib/imageinfo.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/pictureflowprivate.h"
#include "qtextlib/picturelistview.h"
#include "qtextlib/slideanimator.h"
#include "qtextlib/slidelayout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace QT_EXT {

namespace {

constexpr int kBigStep = 10;

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
}

} // namespace

void PictureFlow::setCenterIndex(int index)
{
    // The lower bound is applied last so that an empty row gives 0: min(index, -1) is -1, then max
    // gives 0. With 12 slides, 20 becomes 11. The jump is made without animation and emits no
    // centerIndexChanged.
    index = qMax(qMin(index, slideCount() - 1), 0);
    d->layout->centerIndex = index;
    d->layout->resetSlides();
    d->animator->stop(index);
    triggerRender();
}

void PictureFlow::showPrevious()
{
    d->navigated = true;
    // The step is 0 at rest, and its sign gives the direction of a running move. From rest at 5
    // the target is 4; during a backward move with centre 5 it is extended to 3; a forward move is
    // turned back to the current centre. At rest on slide 0 nothing happens.
    const int step = d->animator->step;
    const int centre = centerIndex();
    if (step > 0)
        d->animator->start(centre);
    else if (step == 0 && centre >= 1)
        d->animator->start(centre - 1);
    else if (step < 0)
        d->animator->target = qMax(0, centre - 2);
}

void PictureFlow::showNext()
{
    preloadSlides();
    d->navigated = true;
    // Mirror image of showPrevious. With 12 slides and centre 10, a running forward move gets
    // min(12, 11) = 11 as its target.
    const int step = d->animator->step;
    const int centre = centerIndex();
    if (step < 0)
        d->animator->start(centre);
    else if (step == 0 && centre < slideCount() - 1)
        d->animator->start(centre + 1);
    else if (step > 0)
        d->animator->target = qMin(centre + 2, slideCount() - 1);
}

void PictureFlow::showSlide(int index)
{
    // Without slides there is nothing to move to; the centre stays at 0.
    if (slideCount() == 0)
        return;
    // Callers may pass an index outside the row: Ctrl+Left at slide 4 asks for -6 and goes to
    // slide 0.
    index = qMin(qMax(index, 0), slideCount() - 1);
    if (index == d->layout->centerSlide.index)
        return;
    preloadSlides();
    d->animator->start(index);
}

void PictureFlow::updateAnimation()
{
    // A move takes many timer ticks, and the centre index changes only in some of them. Comparing
    // before and after keeps the other ticks from sending a signal.
    const int before = centerIndex();
    d->animator->update();
    triggerRender();
    if (centerIndex() != before)
        emit centerIndexChanged(centerIndex());
}

// Tests a rectangle of the slide size in the middle of the widget, edges included: at width 400
// and slide width 100, x from 150 to 250 counts.
bool PictureFlow::inCentreRect(const QPoint& point) const
{
    const int left = (width() - d->layout->slideWidth) / 2;
    const int top = (height() - d->layout->slideHeight) / 2;
    return point.x() >= left && point.x() <= left + d->layout->slideWidth && point.y() >= top
           && point.y() <= top + d->layout->slideHeight;
}

void PictureFlow::mousePressEvent(QMouseEvent* event)
{
    // Beside the centre slide any button moves the row, towards the side that was clicked; the
    // buttons differ only on the centre slide.
    if (!inCentreRect(event->pos())) {
        if (event->x() <= width() / 2)
            showPrevious();
        else
            showNext();
    } else if (event->button() == Qt::LeftButton) {
        emit centerIndexActivated(centerIndex());
    } else if (event->button() == Qt::RightButton) {
        emit centerIndexContextMenu(centerIndex());
    }
    QWidget::mousePressEvent(event);
}

void PictureFlow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the first click as a normal press, so centerIndexActivated has already been sent
    // for a left click on the centre slide. The base class is not called because its default
    // handler would run mousePressEvent again.
    if (inCentreRect(event->pos()))
        emit centerIndexDoubleClick(centerIndex());
}

void PictureFlow::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        showNext();
    else
        showPrevious();
    // Accepted so that a scrolling parent does not move as well.
    event->accept();
}

void PictureFlow::keyPressEvent(QKeyEvent* event)
{
    if (d->listViewShown)
        keyPressInList(event);
    else
        keyPressInCover(event);
}

void PictureFlow::keyPressInList(QKeyEvent* event)
{
    // Only Enter and Return are handled here; other keys go to the base class, which passes them
    // on to the parent widget.
    if (!isEnter(event) || !d->listView) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QModelIndex current = d->listView->currentIndex();
    if (current.isValid() && current.row() < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (current.isValid())
        emit centerIndexActivated(current.row());
    event->accept();
}

void PictureFlow::keyPressInCover(QKeyEvent* event)
{
    qCDebug(lcUi) << "PictureFlow::keyPressEvent";
    // An exact comparison: with Ctrl and Shift held together an arrow key makes a single step.
    const bool control = event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_Left) {
        if (control)
            showSlide(centerIndex() - kBigStep);
        else
            showPrevious();
    } else if (event->key() == Qt::Key_Right) {
        if (control)
            showSlide(centerIndex() + kBigStep);
        else
            showNext();
    } else if (isEnter(event)) {
        if (centerIndex() >= 0)
            emit centerIndexActivated(centerIndex());
    } else {
        const int target = slideStartingWith(event->text());
        if (target >= 0)
            showSlide(target);
    }
    // Keys that match nothing are accepted as well, so the parent widget does not see them while
    // the cover flow is shown.
    event->accept();
}

int PictureFlow::slideStartingWith(const QString& letter) const
{
    // Keys such as Shift alone produce no text and find nothing. The search starts at slide 0 each
    // time, so pressing the same letter again does not go on to the next match.
    if (letter.isEmpty())
        return -1;
    for (int i = 0; i < slideCount(); ++i) {
        const QString& text = d->layout->slides.at(i)->text;
        if (!text.isEmpty() && QString(text.at(0).toLower()) == letter)
            return i;
    }
    return -1;
}

void PictureFlow::resizeEvent(QResizeEvent* event)
{
    if (!d->listViewShown) {
        // Square slides, a little over half the height.
        const int side = height() - 44 * (height() / 90);
        // The division is between integers, so the side changes in jumps: height 450 gives 450 -
        // 44 * 5 = 230, height 180 gives 92, height 179 gives 135, and below 90 the side equals
        // the full height. setSlideSize drops the prepared pictures only when the size really
        // changes.
        setSlideSize(QSize(side, side));
    }
    if (d->listView)
        d->listView->resize(size());
    QWidget::resizeEvent(event);
}

} // namespace QT_EXT
