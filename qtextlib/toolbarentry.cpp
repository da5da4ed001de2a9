/*
 * Keeps a tool bar's button style and icon size from the moment the bar is attached, so that
 * restoreLook can undo later changes; an entry made from a name alone restores nothing.
 */
#include "qtextlib/toolbarentry.h"

#include <QToolBar>

namespace QT_EXT {

ToolBarEntry::ToolBarEntry(QToolBar* toolBar)
    : m_name(toolBar->windowTitle())
{
    setToolBar(toolBar);
}

ToolBarEntry::ToolBarEntry(const QString& name)
    : m_name(name)
{
}

void ToolBarEntry::setToolBar(QToolBar* toolBar)
{
    m_toolBar = toolBar;
    m_buttonStyle = toolBar->toolButtonStyle();
    m_iconSize = toolBar->iconSize();
}

void ToolBarEntry::restoreLook() const
{
    if (!m_toolBar)
        return;
    m_toolBar->setToolButtonStyle(Qt::ToolButtonStyle(m_buttonStyle));
    m_toolBar->setIconSize(m_iconSize);
}

} // namespace QT_EXT
