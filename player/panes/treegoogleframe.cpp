/*
 * Connects the pane to its web view, which the first call of view() makes. refresh() chooses the
 * text and ends in search(), which outside callers use as well and which initialises the pane
 * before it touches the view.
 */
#include "player/panes/treegoogleframe.h"

#include "player/music/musicwindow.h"
#include "player/panes/treegoogle.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>

TreeGoogleFrame::TreeGoogleFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, 0, BarAtTop, QString())
{
    setObjectName(QStringLiteral("TreeGoogleFrame"));
    setHeaderText(tr("Google"));
}

TreeGoogle* TreeGoogleFrame::view()
{
    if (!m_view) {
        m_view = new TreeGoogle(this, false);
        setCenterWidget(m_view);
    }
    return m_view;
}

// The base enables the view's status messages, which loads the search
// page the first time.
void TreeGoogleFrame::initPane()
{
    // The view has to exist before the base can enable its messages.
    view();
    TreeRefreshBrowserFrame::initPane();
}

void TreeGoogleFrame::refresh()
{
    MusicWindow* window = MusicWindow::instance();
    QString text = window ? window->currentSongText() : QString();
    // With Ctrl held, a playing song's text is the prompt's starting value, ready to be edited.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) || text.isEmpty()) {
        bool ok = false;
        text = QInputDialog::getText(this, tr("Text"), tr("Enter search text"), QLineEdit::Normal, text, &ok);
        if (!ok)
            return;
    }
    search(text, true);
}

void TreeGoogleFrame::search(const QString& text, bool startNow)
{
    // m_view is null until initPane() has run once, so this must come first.
    initPane();
    m_view->search(text, startNow);
}
