#include "player/dialogs/settingspanel.h"

#include "player/dialogs/basesettingstab.h"
#include "player/dialogs/settingsgeneraltab.h"
#include "player/dialogs/settingsrecordingtab.h"
#include "player/dialogs/settingssoundtab.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QTabWidget>

SettingsPanel::SettingsPanel(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("SettingsPanelClass"));
    resize(666, 499);
    setMaximumSize(1024, 1024);
    auto* layout = new QGridLayout(this);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_tabWidget, 0, 0);
    layout->addWidget(m_buttonBox, 1, 0);
    // The base keeps the geometry under the object name.
    setButtonBox(m_buttonBox);
    setWindowTitle(tr("Settings"));
    addTab(new SettingsGeneralTab(this), tr("General"));
    m_recordingTab = new SettingsRecordingTab(this);
    addTab(m_recordingTab, tr("Recording"));
    addTab(new SettingsSoundTab(this), tr("Sound"));
}

void SettingsPanel::addTab(BaseSettingsTab* tab, const QString& title)
{
    tab->loadSettings();
    m_tabWidget->addTab(tab, title);
}

// Every page checks its controls before any page stores a value: a refusal
// leaves the settings as they were. Every page's flag is read after its
// save, so a page that learns only while saving that a restart is needed
// still reaches the signal.
bool SettingsPanel::canAccept()
{
    const QList<BaseSettingsTab*> tabs = settingsTabs();
    for (BaseSettingsTab* tab : tabs) {
        if (!tab->canAccept())
            return false;
    }
    bool restart = false;
    for (BaseSettingsTab* tab : tabs) {
        tab->saveSettings();
        restart = restart || tab->isRestartRequired();
    }
    emit signal_settingsChanged(restart);
    return true;
}

QList<BaseSettingsTab*> SettingsPanel::settingsTabs() const
{
    QList<BaseSettingsTab*> tabs;
    for (int i = 0; i < m_tabWidget->count(); ++i) {
        if (auto* tab = qobject_cast<BaseSettingsTab*>(m_tabWidget->widget(i)))
            tabs.append(tab);
    }
    return tabs;
}
