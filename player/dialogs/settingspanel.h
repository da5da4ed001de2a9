#pragma once

#include "qtextlib/basedialog.h"

#include <QList>

class BaseSettingsTab;
class SettingsRecordingTab;
class QDialogButtonBox;
class QTabWidget;

// The settings dialog: one page per group of options. OK has every page
// check its controls, then saves the pages in order, each once, and reports
// once, with whether the program must restart; Cancel saves nothing. Lives
// for one modal run. GUI thread only.
class SettingsPanel : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent = nullptr);

    // The page is loaded, then added under the title.
    void addTab(BaseSettingsTab* tab, const QString& title);
    QTabWidget* tabWidget() const { return m_tabWidget; }
    // The page that follows the window's clean-up of old recordings.
    SettingsRecordingTab* recordingTab() const { return m_recordingTab; }
    bool canAccept() override;

signals:
    void signal_settingsChanged(bool restartRequired);

private:
    QList<BaseSettingsTab*> settingsTabs() const;

    QTabWidget* m_tabWidget = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    SettingsRecordingTab* m_recordingTab = nullptr;
};
