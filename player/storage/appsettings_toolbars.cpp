// The customised tool bars: the manager's saved layout and the main
// window's dock and tool bar layout that goes with it.
#include "player/storage/appsettings.h"

#include "qtextlib/qttoolbarmanager.h"

#include <QMainWindow>

namespace {

const QString kToolBarsStateKey = QStringLiteral("toolBarsState");
const QString kDocksStateKey = QStringLiteral("docksState");
const int kToolBarsVersion = 0;

} // namespace

void AppSettings::restoreToolBars(QT_EXT::QtToolBarManager* manager, QMainWindow* window) const
{
    manager->restoreState(readValue(kToolBarsStateKey).toByteArray(), kToolBarsVersion);
    if (window)
        window->restoreState(readValue(kDocksStateKey).toByteArray(), kToolBarsVersion);
}

void AppSettings::saveToolBars(QT_EXT::QtToolBarManager* manager, QMainWindow* window)
{
    writeValue(kToolBarsStateKey, manager->saveState(kToolBarsVersion));
    if (window)
        writeValue(kDocksStateKey, window->saveState(kToolBarsVersion));
}
