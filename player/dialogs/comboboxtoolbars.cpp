/*
 * Lists the main window's tool bars and maps a row back to its tool bar. Each row stores an
 * address as a number, and m_toolBars holds a guarded pointer to the same object. currentTitle
 * goes through both, so it gives the tool bar's present title, not the row's text.
 */
#include "player/dialogs/comboboxtoolbars.h"

#include "player/music/windowtoolbars.h"

#include <QToolBar>

ComboBoxToolBars::ComboBoxToolBars(QWidget* parent)
    : QComboBox(parent)
{
    WindowToolBars* window = WindowToolBars::instance();
    if (!window)
        return;
    QList<QToolBar*> toolBars;
    window->getToolBars(toolBars);
    for (QToolBar* toolBar : toolBars) {
        m_toolBars << toolBar;
        addItem(toolBar->windowTitle(), QVariant::fromValue(quint64(quintptr(toolBar))));
    }
}

QToolBar* ComboBoxToolBars::toolBarAt(int index) const
{
    if (index < 0)
        return nullptr;
    // The number is only compared, never turned into a pointer; a deleted tool bar's QPointer is
    // null and matches nothing.
    const quintptr address = quintptr(itemData(index).toULongLong());
    for (const QPointer<QToolBar>& toolBar : m_toolBars) {
        if (toolBar && quintptr(toolBar.data()) == address)
            return toolBar;
    }
    return nullptr;
}

QString ComboBoxToolBars::currentTitle() const
{
    const QToolBar* toolBar = toolBarAt(currentIndex());
    return toolBar ? toolBar->windowTitle() : QString();
}

void ComboBoxToolBars::selectText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
}
