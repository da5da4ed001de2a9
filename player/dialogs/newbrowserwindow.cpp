/*
 * Gives the web view its reporting page while it is being built.
 */
#include "player/dialogs/newbrowserwindow.h"

#include "player/dialogs/newwindowbrowserpage.h"

NewBrowserWindow::NewBrowserWindow(QWidget* parent)
    : QWebView(parent)
    , m_page(new NewWindowBrowserPage(this))
{
    setPage(m_page);
}
