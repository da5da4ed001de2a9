/*
 * Hides the tab bar at construction when the caller asks.
 */
#include "player/dialogs/apptabwidget.h"

#include <QTabBar>

AppTabWidget::AppTabWidget(QWidget* parent, bool hideTabBar)
    : QTabWidget(parent)
{
    if (hideTabBar && tabBar())
        tabBar()->hide();
}
