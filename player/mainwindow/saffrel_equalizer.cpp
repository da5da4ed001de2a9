// The equalizer chosen from its menu, the status bar button and the
// equalizer window.

#include "player/mainwindow/saffrel.h"

#include "bassqt/equalizerdlg.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QPoint>
#include <QPushButton>

namespace {

// Turns a choice in the equalizer menu into stored settings and sound, or runs the manual dialog
// on top of them. A menu choice is written to AppSettings first and then handed to applyEqualizer.
// While the modal dialog runs, m_equalizerDialog points to it, and its signals come back to the
// slots here so that changes reach the current stream at once.
const int kOffEntry = 0;
const int kEqualizerManualEntry = 1;

} // namespace

void Saffrel::slot_equalizerClicked()
{
    if (m_equalizerMenu)
        m_equalizerMenu->popup(equalizerButton->mapToGlobal(QPoint(0, 0)));
}

// "Off" switches the equalizer either way; a preset switches it on. The
// check marks follow the settings, so "Off" is checked exactly while the
// equalizer is off.
void Saffrel::slot_EQMenu(QAction* action)
{
    // An action without data reads as 0 and is therefore handled as "Off".
    const int entry = action->data().toInt();
    if (entry == kEqualizerManualEntry) {
        openEqualizerDialog();
        return;
    }
    AppSettings& settings = AppSettings::instance();
    bool on = true;
    if (entry == kOffEntry)
        on = !settings.GetEqualizerEnabled();
    else
        settings.SetEQPreset(action->text());
    settings.SetEqualizerEnabled(on);
    applyEqualizer(nullptr, on);
    if (m_equalizerDialog)
        m_equalizerDialog->SetEqualizerEnabled(on);
}

void Saffrel::openEqualizerDialog()
{
    AppSettings& settings = AppSettings::instance();
    const QString preset = settings.GetEQPreset();
    BASS::EqualizerDlg dialog(this);
    // The dialog is filled before its signals are connected, so loading the stored state does not
    // run the slots below.
    dialog.SetEqualizerEnabled(settings.GetEqualizerEnabled());
    dialog.SelectPreset(preset);
    const QString bands = settings.GetEQPresetBands(preset);
    // Without stored bands the dialog keeps what SelectPreset set up.
    if (!bands.isEmpty())
        dialog.SetValuesText(bands);
    dialog.SetPreampText(settings.GetEQPreamp());
    // The dialog asks for a preset's stored values and waits for them.
    connect(&dialog, &BASS::EqualizerDlg::signal_presetChanged, this, &Saffrel::slot_equalizerPresetChanged,
            Qt::DirectConnection);
    connect(&dialog, &BASS::EqualizerDlg::signal_Enabled, this, &Saffrel::slot_equalizerEnabled);
    connect(&dialog, &BASS::EqualizerDlg::signal_valuesChanged, this, &Saffrel::slot_equalizerValuesChanged);
    // The dialog lives on the stack, so this pointer is valid only during exec() and is cleared
    // right after it; the slots test it for null.
    m_equalizerDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_equalizerDialog = nullptr;
    const bool enabled = dialog.IsEqualizerEnabled();
    if (accepted) {
        if (AppStream* current = currentStream()) {
            current->setEqualizer(dialog.GetValuesText());
        } else {
            settings.SetEQPreset(dialog.GetPresetName());
            settings.SetEQPresetBands(dialog.GetPresetName(), dialog.GetValuesText());
            settings.SetEqualizerEnabled(enabled);
        }
    }
    applyEqualizer(nullptr, enabled);
}

void Saffrel::slot_equalizerEnabled(bool enabled)
{
    applyEqualizer(nullptr, enabled);
}

void Saffrel::slot_equalizerValuesChanged()
{
    // Plays the dialog's values on the current stream without storing them. With the dialog's
    // switch off, or no stream, nothing happens.
    if (!m_equalizerDialog || !m_equalizerDialog->IsEqualizerEnabled())
        return;
    if (AppStream* current = currentStream())
        current->ApplyEqualizer(m_equalizerDialog->GetValuesText());
}

void Saffrel::slot_equalizerPresetChanged(const QString& name, QString& values)
{
    // The string belongs to the emitter of the signal and is filled in place, before the emit
    // returns.
    values = AppSettings::instance().GetEQPresetBands(name);
    slot_equalizerValuesChanged();
}
