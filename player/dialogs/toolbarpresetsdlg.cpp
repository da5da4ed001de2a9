/*
 * Edits the stations of several tool bars through one list view. m_orderByToolBar holds an order
 * for each tool bar and m_lastIndex tells whose rows are on screen. On a switch the rows shown are
 * put into m_orderByToolBar before the chosen tool bar's replace them; apply does the same for the
 * last one shown, then hands over to applyTo.
 */
#include "player/dialogs/toolbarpresetsdlg.h"

#include "player/dialogs/comboboxtoolbars.h"
#include "player/dialogs/presetslistview.h"
#include "player/storage/presets.h"
#include "qtextlib/waitcursor.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>

ToolbarPresetsDlg::ToolbarPresetsDlg(Presets& list, QWidget* parent)
    : PresetsDlg(list, parent)
{
    setObjectName(QStringLiteral("dlgToolbarPresets"));
    setWindowTitle(tr("Station Buttons"));
    btUp->setEnabled(true);
    btDown->setEnabled(true);
    listPresets->setDragEnabled(false);
    setCheckToolbarUse(false);
    lblToolBars->show();
    cbToolBars->show();
    connect(cbToolBars, QOverload<int>::of(&ComboBoxToolBars::currentIndexChanged), this,
            &ToolbarPresetsDlg::slot_cbToolBarsIndexChanged);
    // The chooser's present index sends no change signal, so the first tool bar is shown by a
    // direct call.
    slot_cbToolBarsIndexChanged(cbToolBars->currentIndex());
}

// Every tool bar's stations as the list holds them; the rows stay as the
// chooser shows them.
void ToolbarPresetsDlg::loadList()
{
    QList<QToolBar*> toolBars;
    for (int index = 0; index < cbToolBars->count(); ++index) {
        if (QToolBar* toolBar = cbToolBars->toolBarAt(index))
            toolBars << toolBar;
    }
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        Presets::PresetList stations;
        editedList().listForToolbar(toolBar, stations);
        m_orderByToolBar.insert(toolBar, stations);
    }
}

void ToolbarPresetsDlg::apply()
{
    if (QToolBar* shown = cbToolBars->toolBarAt(m_lastIndex))
        m_orderByToolBar.insert(shown, shownPresets());
    applyTo(editedList());
}

void ToolbarPresetsDlg::slot_cbToolBarsIndexChanged(int index)
{
    QT_EXT::WaitCursor wait;
    // At -1 no tool bar has been shown yet, so there are no rows to keep.
    if (m_lastIndex >= 0) {
        QToolBar* shown = cbToolBars->toolBarAt(m_lastIndex);
        if (!shown)
            return;
        m_orderByToolBar.insert(shown, shownPresets());
    }
    QToolBar* chosen = cbToolBars->toolBarAt(index);
    if (!chosen)
        return;
    showToolBar(chosen);
    // Set last, and not at all when the chosen index has no tool bar, so it keeps naming the rows
    // on screen.
    m_lastIndex = index;
}

void ToolbarPresetsDlg::showToolBar(QToolBar* toolBar)
{
    Presets::PresetList stations = m_orderByToolBar.value(toolBar);
    // Absence is tested, not emptiness: an order kept as empty stays empty and is not filled from
    // the list again.
    if (!m_orderByToolBar.contains(toolBar))
        editedList().listForToolbar(toolBar, stations);
    listPresets->clear();
    for (const Preset::PresetPtr& station : qAsConst(stations)) {
        if (!station->isEmpty(true))
            addPresetItem(station);
    }
}
