#include "player/panes/treebrowserframe.h"

#include "player/panes/treebrowserinfo.h"
#include "player/panes/treebrowserview.h"

#include <QSplitter>

TreeBrowserFrame::TreeBrowserFrame(QWidget* parent)
    : TreeBaseFrame(parent)
{
    setObjectName(QStringLiteral("TreeBrowserFrame"));
    createSplitter(QStringLiteral("TreeBrowserFrameSplitter"), Qt::Horizontal);
    m_info = new TreeBrowserInfo(splitter());
    m_pageFrame = new TreeBaseFrame(splitter(), true);
    m_pageFrame->setObjectName(QStringLiteral("TreeBaseBrowserFrame"));
    setSplitterSizes({200, 200});
}

TreeBrowserView* TreeBrowserFrame::view()
{
    if (!m_view) {
        m_view = new TreeBrowserView(m_pageFrame);
        m_pageFrame->setCenterWidget(m_view);
    }
    return m_view;
}

QLabel* TreeBrowserFrame::infoLabel() const
{
    return m_info->infoLabel();
}

void TreeBrowserFrame::setTrackText(const QString& text)
{
    m_info->setTrackText(text, false);
}

void TreeBrowserFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    if (m_view)
        m_view->setFocus();
}
