#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>

#include <memory>

class QLabel;

namespace Ui {
class EqualizerDlgClass;
}

namespace BASS {

struct EqualizerPreset;
class SliderEx;

// The ten-band graphic equalizer window. It holds no audio state: it shows
// the band values in dB, lets the user change them and reports every change
// through its signals; the owner applies them to the stream. Values travel
// as the stream's values text: ten numbers, one decimal, padded to five
// characters, joined by ",". GUI thread only.
class EqualizerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit EqualizerDlg(QWidget* parent, const QFont* font = nullptr);
    ~EqualizerDlg() override;

    bool IsEqualizerEnabled() const;
    void SetEqualizerEnabled(bool on);
    QString GetPresetName() const;
    // An empty name selects the first preset; an unknown one selects nothing.
    void SelectPreset(const QString& name);
    QString GetValuesText() const;
    void SetValuesText(const QString& text);
    void SetPreampText(const QString& text);

signals:
    void signal_Enabled(bool on);
    void signal_valuesChanged();
    void signal_presetChanging(QString name, QString values);
    // The receiver may put the values stored for the preset into `values`;
    // connect it directly.
    void signal_presetChanged(QString name, QString& values);

public slots:
    void slot_OK();
    void slot_Cancel();
    void slot_Flat();
    void enable(bool on);
    void enable();
    void setPreamp();
    void setCoreBands();
    void setCorePreset(int index);
    void slot_presetsCurrentIndexChanged(QString text);

private:
    static int PositionOf(float value);
    static float ValueAt(int position);
    static QString ValueText(float value);
    void BuildBands();
    void SetBandPositions(const QStringList& values);
    bool IsShown(const QWidget* widget) const;

    QList<SliderEx*> m_sliders;
    QList<QLabel*> m_labels;
    std::unique_ptr<Ui::EqualizerDlgClass> m_ui;
    QStringList m_bandCaptions;
    QList<const EqualizerPreset*> m_presets;
    const EqualizerPreset* m_currentPreset = nullptr;
    QFont m_smallFont;
};

} // namespace BASS
