#pragma once

#include "player/dialogs/presetsdlg.h"

class QToolBar;

// The stations of every station tool bar, one tool bar at a time through
// the chooser; each tool bar's edited order is kept until OK stores them
// all, Cancel drops them. Run modally. GUI thread only.
class ToolbarPresetsDlg : public PresetsDlg
{
    Q_OBJECT
public:
    // The tool bar presets; they outlive the dialog.
    explicit ToolbarPresetsDlg(Presets& list, QWidget* parent = nullptr);

protected:
    void loadList() override;
    // Every tool bar's order, the shown one as its rows stand.
    void apply() override;

private slots:
    void slot_cbToolBarsIndexChanged(int index);

private:
    void showToolBar(QToolBar* toolBar);

    int m_lastIndex = -1;
};
