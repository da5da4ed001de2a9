#include "player/dialogs/basesettingstab.h"

BaseSettingsTab::BaseSettingsTab(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
}
