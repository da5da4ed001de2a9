/*
 * Turns a choice in the window's feeds menu into that feed on the search page. attach() has to run
 * first, and only after the window has created the menu, because it connects to the menu's signal.
 */
#include "videoplayer/mainslots.h"

#include "videoplayer/mainwindow.h"
#include "videoplayer/videolistbrowser.h"

#include <QAction>
#include <QMenu>

MainSlots::MainSlots(QObject* parent)
    : QObject(parent)
{
}

void MainSlots::attach(MainWindow* window)
{
    m_window = window;
    connect(window->feedsMenu(), &QMenu::triggered, this, &MainSlots::slot_menuSearch);
}

// A separator or an entry without a feed number changes nothing.
void MainSlots::slot_menuSearch(QAction* action)
{
    if (!m_window || !action || !action->data().isValid())
        return;
    m_window->showSearchPage();
    m_window->setSearchBoxText(action->text());
    m_window->searchPage()->showFeed(action->data().toInt());
}
