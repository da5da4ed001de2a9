#include "player/dialogs/basesettingstab.h"

BaseSettingsTab::BaseSettingsTab(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    // A page has no window geometry of its own.
    setSaveSize(false);
}

void BaseSettingsTab::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}
