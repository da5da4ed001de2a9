#pragma once

#include "qtextlib/basedialog.h"

// A page of the settings dialog: its controls are filled from the settings
// in loadSettings only, once when the dialog is built; canAccept only
// checks them; saveSettings stores them, once when OK is pressed. A tab
// raises the restart flag in its save when a change only applies in a new
// run. GUI thread only.
class BaseSettingsTab : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit BaseSettingsTab(QWidget* parent = nullptr);

    virtual bool isModified() const { return m_modified; }
    virtual bool isRestartRequired() const { return m_restartRequired; }
    virtual void loadSettings() {}
    virtual void saveSettings() {}
    virtual void updateControls() {}

protected:
    // Escape and Enter belong to the dialog around the page.
    void keyPressEvent(QKeyEvent* event) override;
    void setModified(bool modified) { m_modified = modified; }
    void requireRestart() { m_restartRequired = true; }

private:
    bool m_restartRequired = false;
    bool m_modified = false;
};
