/*
 * Arranges widgets around a center rectangle by direct geometry. The side setters swap a guarded
 * pointer and end in layOutPlaces, which resizing also runs; it stacks header and top widget, then
 * gives layOutCenter the height used so far. A splitter is put in as the center widget, so the
 * getters answer from its parts while the layout goes on treating it as one widget. Its sizes are
 * stored on destruction but come back only through restoreSplitterState or setSplitterSizes, which
 * need the parts to be in it already.
 */
#include "player/panes/treebaseframe.h"

#include "player/dialogs/panelheader.h"
#include "player/music/windowstatus.h"
#include "player/panes/sidepanelsplitter.h"
#include "player/storage/appsettings.h"
#include "qtextlib/webbrowser.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace {

const int kSpacing = 2;
const int kDefaultLeftWidth = 100;
const int kSplitterHandleWidth = 2;

void enableStatusMessages(QWidget* widget)
{
    // The cast gives null for an empty place or another kind of widget, so callers can pass
    // whatever stands there.
    if (auto* view = qobject_cast<QT_EXT::WebBrowser*>(widget))
        view->enableStatusMessages();
}

} // namespace

TreeBaseFrame::TreeBaseFrame(QWidget* parent, bool withHeader)
    : QFrame(parent)
{
    if (withHeader)
        m_header = new PanelHeader(this);
}

TreeBaseFrame::~TreeBaseFrame()
{
    // The splitter is a child and is deleted only after this body, so its sizes can still be read.
    saveSplitterState();
}

void TreeBaseFrame::initPane()
{
    enableStatusMessages(centerWidget());
    enableStatusMessages(rightWidget());
    // From here on setCenterWidget turns on status messages for web views itself; those put in
    // place earlier are covered by the calls above.
    setInitialized();
}

QList<QWidget*> TreeBaseFrame::centerWidgets() const
{
    QList<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : m_centerWidgets) {
        // The list keeps an entry after its widget is deleted, and it then reads as null.
        if (widget)
            widgets << widget;
    }
    return widgets;
}

// With a splitter the places are its widgets: three are left or top,
// center and right or bottom; two are left or top and the other one.
QWidget* TreeBaseFrame::splitterWidget(int threeIndex, int twoIndex, QWidget* member) const
{
    if (!m_splitter)
        return member;
    if (m_splitter->count() == 3)
        return m_splitter->widget(threeIndex);
    // With two parts the callers' second index is 1 for center, right and bottom alike, so those
    // getters return the same widget. Any other count falls back to the member.
    if (m_splitter->count() == 2)
        return m_splitter->widget(twoIndex);
    return member;
}

QWidget* TreeBaseFrame::topWidget() const
{
    return m_splitter ? m_splitter->widget(0) : m_top.data();
}

QWidget* TreeBaseFrame::leftWidget() const
{
    return m_splitter ? m_splitter->widget(0) : m_left.data();
}

// A panel beside the center widget leaves it the center.
QWidget* TreeBaseFrame::centerWidget() const
{
    // m_center is the side splitter itself by now, so the pane's own widget has to be fetched from
    // inside it.
    if (m_sideSplitter)
        return m_sideSplitter->widget(0);
    return splitterWidget(1, 1, m_center);
}

// A panel beside the center widget is at the right while it shows.
QWidget* TreeBaseFrame::rightWidget() const
{
    if (isBesideCenterShown())
        return m_sideSplitter->widget(1);
    return splitterWidget(2, 1, m_right);
}

QWidget* TreeBaseFrame::bottomWidget() const
{
    return splitterWidget(2, 1, m_bottom);
}

// Null empties the place, and the center widgets grow into the room. Hiding comes before showing,
// so putting the same widget in again leaves it visible.
void TreeBaseFrame::replaceSideWidget(QPointer<QWidget>& place, QWidget* widget)
{
    if (place)
        place->hide();
    place = widget;
    if (widget)
        widget->show();
    layOutPlaces();
}

void TreeBaseFrame::setLeftWidget(QWidget* widget, int width)
{
    if (width != 0)
        m_leftWidth = width;
    replaceSideWidget(m_left, widget);
}

void TreeBaseFrame::setRightWidget(QWidget* widget, int width)
{
    if (width != 0)
        m_rightWidth = width;
    replaceSideWidget(m_right, widget);
}

void TreeBaseFrame::setTopWidget(QWidget* widget, int height)
{
    if (height != 0)
        m_topHeight = height;
    replaceSideWidget(m_top, widget);
    // setCenterWidget does the same from its side, so the tab order is right whichever of the two
    // widgets arrives last.
    if (widget && m_center)
        setTabOrder(widget, m_center);
}

void TreeBaseFrame::setBottomWidget(QWidget* widget, int height)
{
    if (height != 0)
        m_bottomHeight = height;
    replaceSideWidget(m_bottom, widget);
}

void TreeBaseFrame::setCenterWidget(QWidget* widget)
{
    if (m_center)
        m_center->hide();
    // Earlier center widgets stay listed, and layOutCenter sizes them even while hidden, so each
    // already fits when it is switched back in.
    if (!m_centerWidgets.contains(widget))
        m_centerWidgets << widget;
    m_center = widget;
    if (!widget)
        return;
    if (m_top)
        setTabOrder(m_top, widget);
    // A widget made after the frame was set up, on its pane's first show.
    if (isInitialized())
        enableStatusMessages(widget);
    // The widget may still be hidden here; Qt then gives it the focus once it becomes visible.
    widget->setFocus();
    widget->show();
    layOutPlaces();
}

// The center widget moves into the splitter, which takes its place.
void TreeBaseFrame::showBesideCenter(QWidget* panel, bool show, int width)
{
    if (!m_sideSplitter) {
        // Hiding a panel that never showed builds no splitter.
        if (!show)
            return;
        QWidget* center = m_center;
        // The widget is about to live inside the splitter, so the frame must stop giving it
        // geometry. With m_center cleared, setCenterWidget below does not hide it either. Panel
        // and width count only on this first call; later ones just show or hide that first panel.
        m_centerWidgets.removeAll(center);
        m_center = nullptr;
        m_sideSplitter =
            new SidePanelSplitter(center, panel, objectName() + QStringLiteral("_Side"), width, this);
        setCenterWidget(m_sideSplitter);
    }
    m_sideSplitter->showPanel(show);
}

bool TreeBaseFrame::isBesideCenterShown() const
{
    return m_sideSplitter && m_sideSplitter->isPanelShown();
}

void TreeBaseFrame::setLeftWidth(int width)
{
    // Without a splitter the new width takes effect at the next layout, as none is run here.
    m_leftWidth = width;
    if (m_splitter)
        m_splitter->setSizes({width});
}

void TreeBaseFrame::setHeaderText(const QString& text)
{
    if (m_header)
        m_header->setText(text);
}

void TreeBaseFrame::setHeaderToolTip(const QString& text)
{
    if (m_header)
        m_header->setToolTip(text);
}

QString TreeBaseFrame::headerText() const
{
    return m_header ? m_header->text() : QString();
}

void TreeBaseFrame::createSplitter(const QString& objectName, Qt::Orientation orientation)
{
    if (m_splitter)
        return;
    m_splitter = new QSplitter(orientation, this);
    m_splitter->setObjectName(objectName);
    m_splitter->setHandleWidth(kSplitterHandleWidth);
    // The splitter is still empty here. Until it has two parts, centerWidget() returns the
    // splitter itself.
    setCenterWidget(m_splitter);
}

// A splitter never laid out has only empty sizes: saved, they would hide
// every part of it at the next start.
void TreeBaseFrame::saveSplitterState()
{
    if (!m_splitter)
        return;
    const QList<int> sizes = m_splitter->sizes();
    // One positive size is enough: 0 and 300 is a part the user collapsed and is saved, 0 and 0 is
    // not.
    if (std::any_of(sizes.cbegin(), sizes.cend(), [](int size) { return size > 0; }))
        AppSettings::instance().saveSplitterState(m_splitter);
}

void TreeBaseFrame::restoreSplitterState()
{
    if (m_splitter)
        AppSettings::instance().restoreSplitterState(m_splitter);
}

void TreeBaseFrame::setSplitterSizes(const QList<int>& sizes)
{
    if (!m_splitter)
        return;
    m_splitter->setSizes(sizes);
    restoreSplitterState();
}

void TreeBaseFrame::slot_PageLoadStarted(QT_EXT::WebBrowser*)
{
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(tr("Loading") + QStringLiteral("..."), 0);
}

void TreeBaseFrame::slot_PageLoadFinished(QT_EXT::WebBrowser*)
{
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusText();
}

void TreeBaseFrame::slot_Cancel()
{
    if (auto* view = qobject_cast<QT_EXT::WebBrowser*>(centerWidget()))
        view->stop();
}

// Rectangles have inclusive right and bottom edges; each place leaves a
// spacing of 2 px to the center widgets.
void TreeBaseFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layOutPlaces();
}

void TreeBaseFrame::layOutPlaces()
{
    const int w = width();
    int y = 0;
    if (m_header) {
        // Inclusive edges make each bar one pixel higher than its number: 17 gives 18 pixels and a
        // top height of 48 gives 49, so with both the center starts at y = 67. With no header and
        // a top height of 40 it starts at 41.
        m_header->setGeometry(QRect(QPoint(0, 0), QPoint(w - 1, m_headerHeight)));
        y += m_header->height();
    }
    if (m_top) {
        const int top = m_header ? m_headerHeight : 0;
        m_top->setGeometry(QRect(QPoint(0, top), QPoint(w - 1, top + m_topHeight)));
        y += m_top->height();
    }
    layOutCenter(y);
}

void TreeBaseFrame::layOutCenter(int y)
{
    const int w = width();
    const int h = height();
    // The right edge is w, one past the last column, and the sums below count on it. At w = 500
    // and a right width of 120 the center ends at 378 and the right widget runs from 381 to 499,
    // leaving two columns free.
    const QRect area(QPoint(0, y), QPoint(w, h - 1));
    const int leftWidth = m_leftWidth != 0 ? m_leftWidth : kDefaultLeftWidth;
    int rightWidth = m_rightWidth;
    int bottomHeight = m_bottomHeight;
    QRect last = area;
    for (const QPointer<QWidget>& widget : qAsConst(m_centerWidgets)) {
        if (!widget)
            continue;
        QRect rect = area;
        if (m_left)
            rect.setLeft(leftWidth + kSpacing);
        if (m_right) {
            // The half is worked out for the first live center widget and reused for the others,
            // so all get the same rectangle. At w = 500 with no left widget it is 501 / 2 = 250.
            if (rightWidth == 0)
                rightWidth = rect.width() / 2;
            rect.setRight(rect.right() - rightWidth - kSpacing);
        }
        if (m_bottom) {
            if (bottomHeight == 0)
                bottomHeight = rect.height() / 2;
            rect.setBottom(rect.bottom() - bottomHeight);
        }
        rect.setBottom(rect.bottom() - m_bottomMargin);
        widget->setGeometry(rect);
        last = rect;
    }
    if (m_left)
        m_left->setGeometry(QRect(QPoint(0, y), QPoint(leftWidth, h - 1)));
    if (m_right)
        m_right->setGeometry(QRect(QPoint(w + 1 - rightWidth, y), QPoint(w - 1, h - 1)));
    // Takes its sides from the center rectangle, so it lies under the center only, while left and
    // right widgets reach down to the frame's edge.
    if (m_bottom)
        m_bottom->setGeometry(QRect(QPoint(last.left(), last.bottom() + kSpacing), QPoint(last.right(), h - 1)));
}

void TreeBaseFrame::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // Setting the font explicitly also reaches widgets that were given a font of their own. Of the
    // center widgets only the current one is set here.
    for (QWidget* widget : {m_top.data(), m_center.data(), m_right.data()}) {
        if (widget)
            widget->setFont(font());
    }
}

void TreeBaseFrame::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    if (m_center)
        m_center->setFocus();
}
