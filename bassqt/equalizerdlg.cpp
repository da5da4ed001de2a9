/*
 * Shows one slider per equalizer band with a list of presets, and tells its listeners by signals
 * what changed. Slider positions are the only store of the band values: texts, presets and the
 * Flatten button all set sliders, and each slider that moves updates its label through
 * setCoreBands() and emits signal_valuesChanged. On a preset change the old preset's values are
 * reported first, then a listener may supply stored values for the new one in place of the
 * built-in ones.
 */
#include "bassqt/equalizerdlg.h"

#include "bassqt/equalizerpreset.h"
#include "bassqt/sliderex.h"
#include "bassqt/stream.h"
#include "ui_equalizerdlg.h"

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>

namespace BASS {

namespace {

// 300 steps at 10 per dB span 30 dB, from -15 to +15; the middle, 150, is 0 dB.
const int kMaxPosition = 300;
const double kLowestDb = -15.0;
const double kStepsPerDb = 10.0;
const int kSmallerPoints = 2;

QFont smallerFont(QFont font)
{
    // A font sized in pixels has a point size of -1 and is returned unchanged.
    if (font.pointSize() > 0)
        font.setPointSize(qMax(1, font.pointSize() - kSmallerPoints));
    return font;
}

} // namespace

EqualizerDlg::EqualizerDlg(QWidget* parent, const QFont* font)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::EqualizerDlgClass>())
{
    setFont(font ? *font : QApplication::font());
    m_smallFont = smallerFont(this->font());
    m_ui->setupUi(this);
    m_ui->preampLabel->setFont(m_smallFont);
    // BuildBands() makes one slider for each caption, so the captions must be loaded first.
    Stream::GetBandLabels(m_bandCaptions);
    Stream::GetPresets(m_presets);
    BuildBands();

    m_ui->preampSlider->setMaximum(kMaxPosition);
    m_ui->preampSlider->setValue(kMaxPosition / 2);
    // Filled before the connections are made, so the combo box selecting its first item applies no
    // preset yet. The items hold bare pointers, so the presets must outlive the dialog.
    for (const EqualizerPreset* preset : qAsConst(m_presets))
        m_ui->presetsCombo->addItem(QObject::tr(preset->name), QVariant::fromValue(quint64(quintptr(preset))));

    connect(m_ui->presetsCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EqualizerDlg::setCorePreset);
    // The text form of the signal is obsolete in Qt 5.15; the string connection keeps it without a warning.
    connect(m_ui->presetsCombo, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(slot_presetsCurrentIndexChanged(QString)));
    // setChecked() does not emit clicked, which is why the constructor and SetEqualizerEnabled()
    // call enable() themselves.
    connect(m_ui->enableCheck, &QCheckBox::clicked, this, qOverload<>(&EqualizerDlg::enable));
    connect(m_ui->btOK, &QPushButton::clicked, this, &EqualizerDlg::slot_OK);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &EqualizerDlg::slot_Cancel);
    connect(m_ui->btFlat, &QPushButton::clicked, this, &EqualizerDlg::slot_Flat);
    connect(m_ui->preampSlider, &QSlider::valueChanged, this, &EqualizerDlg::setPreamp);

    m_ui->enableCheck->setChecked(false);
    enable(false);
    setWindowTitle(tr("Graphic Equalizer"));
    m_ui->btFlat->setText(tr("Flatten"));
    m_ui->preampSlider->hide();
    m_ui->preampLabel->hide();
}

EqualizerDlg::~EqualizerDlg() = default;

void EqualizerDlg::BuildBands()
{
    auto* grid = new QGridLayout(m_ui->frame);
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget* previous = m_ui->presetsCombo;
    for (int band = 0; band < m_bandCaptions.size(); ++band) {
        auto* slider = new SliderEx(Qt::Vertical, this);
        slider->setMaximum(kMaxPosition);
        // Set before the connection: setCoreBands() looks up this band's label, which is not in
        // m_labels yet.
        slider->setValue(kMaxPosition / 2);
        slider->setIndex(band);
        connect(slider, &QSlider::valueChanged, this, &EqualizerDlg::setCoreBands);
        auto* label = new QLabel(m_bandCaptions.at(band) + QStringLiteral("\n0.0dB"));
        label->setFont(m_smallFont);
        setTabOrder(previous, slider);
        previous = slider;
        grid->addWidget(slider, 0, band);
        grid->addWidget(label, 1, band);
        // Sliders, labels and captions share the band number as index, which setCoreBands() relies
        // on.
        m_sliders << slider;
        m_labels << label;
    }
}

// A value in dB as a slider position, to the nearest step: truncating would
// turn 0.7 (0.69999999 as a float) into 0.6, and every round trip through
// the values text would move such a band down one more step.
int EqualizerDlg::PositionOf(float value)
{
    // 0.7 dB is 15.7 above the lowest value and gives position 157, which ValueAt() turns back
    // into 0.7.
    return qRound((double(value) - kLowestDb) * kStepsPerDb);
}

float EqualizerDlg::ValueAt(int position)
{
    return float(position / kStepsPerDb + kLowestDb);
}

QString EqualizerDlg::ValueText(float value)
{
    // arg() formats with a decimal point whatever the system locale, so the commas that join the
    // values stay unambiguous. Short values are padded with blanks, which toFloat() skips.
    return QStringLiteral("%1").arg(value, 5, 'f', 1);
}

// Whether the widget is shown within the dialog, also while the dialog itself is hidden.
bool EqualizerDlg::IsShown(const QWidget* widget) const
{
    return widget->isVisibleTo(this);
}

bool EqualizerDlg::IsEqualizerEnabled() const
{
    return m_ui->enableCheck->isChecked();
}

void EqualizerDlg::SetEqualizerEnabled(bool on)
{
    m_ui->enableCheck->setChecked(on);
    enable(m_ui->enableCheck->isChecked());
}

QString EqualizerDlg::GetPresetName() const
{
    return m_ui->presetsCombo->currentText();
}

void EqualizerDlg::SelectPreset(const QString& name)
{
    // An empty name picks the first preset. An unknown one gives -1, and nothing changes.
    const int index = name.isEmpty() ? 0 : m_ui->presetsCombo->findText(name, Qt::MatchExactly);
    if (index >= 0)
        m_ui->presetsCombo->setCurrentIndex(index);
    // Called directly because setCurrentIndex() emits nothing when the index is already the
    // current one.
    setCorePreset(index);
}

QString EqualizerDlg::GetValuesText() const
{
    QStringList values;
    for (const SliderEx* slider : m_sliders)
        values << ValueText(ValueAt(slider->value()));
    return values.join(QLatin1Char(','));
}

void EqualizerDlg::SetValuesText(const QString& text)
{
    if (!text.isEmpty())
        SetBandPositions(text.split(QLatin1Char(',')));
}

void EqualizerDlg::SetBandPositions(const QStringList& values)
{
    // Surplus values are ignored, and bands without a value keep theirs. Text that is no number
    // reads as 0 dB, and the slider limits what lies outside its range.
    for (int band = 0; band < m_sliders.size() && band < values.size(); ++band)
        m_sliders.at(band)->setValue(PositionOf(values.at(band).toFloat()));
}

void EqualizerDlg::SetPreampText(const QString& text)
{
    if (!text.isEmpty())
        m_ui->preampSlider->setValue(PositionOf(text.toFloat()));
}

void EqualizerDlg::slot_OK()
{
    accept();
}

void EqualizerDlg::slot_Cancel()
{
    reject();
}

void EqualizerDlg::slot_Flat()
{
    for (SliderEx* slider : qAsConst(m_sliders))
        slider->setValue(slider->maximum() / 2);
}

void EqualizerDlg::enable(bool on)
{
    m_ui->presetsCombo->setEnabled(on);
    m_ui->presetLabel->setEnabled(on);
    for (SliderEx* slider : qAsConst(m_sliders))
        slider->setEnabled(on);
    for (QLabel* label : qAsConst(m_labels))
        label->setEnabled(on);
    // Hidden preamp controls keep their state.
    if (IsShown(m_ui->preampLabel))
        m_ui->preampLabel->setEnabled(on);
    if (IsShown(m_ui->preampSlider))
        m_ui->preampSlider->setEnabled(on);
    emit signal_Enabled(on);
}

void EqualizerDlg::enable()
{
    enable(m_ui->enableCheck->isChecked());
    if (m_ui->presetsCombo->currentIndex() < 0)
        m_ui->presetsCombo->setCurrentIndex(0);
}

void EqualizerDlg::setPreamp()
{
    m_ui->preampLabel->setText(tr("Preamp") + QLatin1Char('\n')
                               + QString::number(ValueAt(m_ui->preampSlider->value()), 'f', 1) + tr("dB"));
}

void EqualizerDlg::setCoreBands()
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
    auto* slider = qobject_cast<SliderEx*>(sender());
    if (!slider)
        return;
    const int band = slider->index();
    QLabel* label = m_labels.at(band);
    const QString text = m_bandCaptions.at(band) + QLatin1Char('\n') + ValueText(ValueAt(slider->value()))
        + QStringLiteral("dB");
    label->setText(text);
    label->setToolTip(text);
    slider->setToolTip(text);
    // Tells assistive tools such as screen readers about the new value and the new label text.
    QAccessibleValueChangeEvent sliderChange(slider, slider->value());
    QAccessible::updateAccessibility(&sliderChange);
    QAccessibleValueChangeEvent labelChange(label, text);
    QAccessible::updateAccessibility(&labelChange);
    emit signal_valuesChanged();
}

void EqualizerDlg::setCorePreset(int index)
{
    if (index < 0)
        return;
    const auto* preset = reinterpret_cast<const EqualizerPreset*>(
        quintptr(m_ui->presetsCombo->itemData(index).value<quint64>()));
    if (!preset)
        return;
    // Must come before any slider moves, as GetValuesText() reads the outgoing preset's values
    // from them. With no preset applied yet there is nothing to report.
    if (m_currentPreset)
        emit signal_presetChanging(QLatin1String(m_currentPreset->name), GetValuesText());
    if (IsShown(m_ui->preampSlider)) {
        m_ui->preampSlider->setValue(PositionOf(preset->preamp));
        m_ui->preampLabel->setText(QStringLiteral("Preamp\n") + QString::number(preset->preamp, 'f', 1) + tr("dB"));
    }
    // A listener can fill this in during the emit. It is read right afterwards, so that listener
    // needs a direct connection.
    QString stored;
    emit signal_presetChanged(QLatin1String(preset->name), stored);
    if (!stored.isEmpty()) {
        SetBandPositions(stored.split(QLatin1Char(',')));
    } else {
        for (int band = 0; band < m_sliders.size() && band < EqualizerPreset::kBands; ++band)
            m_sliders.at(band)->setValue(PositionOf(preset->bands[band]));
    }
    // Set last, since until here the field names the preset being left.
    m_currentPreset = preset;
}

void EqualizerDlg::slot_presetsCurrentIndexChanged(QString)
{
}

} // namespace BASS
