/*
 * Edits the bar settings of the main window and the mini player in two sets read from the
 * application settings at construction. m_edited points to the set that the form shows, and
 * m_windowName names its window. Numbers stay in the form until the window choice changes or a
 * caller asks for them, while a picked colour goes into the edited set at once. Nothing is written
 * back to the application settings here; callers fetch the result through mainWindowSettings and
 * miniPlayerSettings.
 */
#include "player/playback/spectrumbars.h"

#include "player/storage/appsettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Returns the widget under its own type, so buildForm can create, name and place it in one
// expression.
template <typename Widget>
Widget* placed(Widget* widget, const QString& objectName, const QRect& geometry)
{
    widget->setObjectName(objectName);
    widget->setGeometry(geometry);
    return widget;
}

QSpinBox* spinBox(const QString& objectName, const QRect& geometry, int minimum, int maximum, QWidget* parent)
{
    QSpinBox* box = placed(new QSpinBox(parent), objectName, geometry);
    // The range also limits later values: setValue pulls a number outside it to the nearer end.
    box->setRange(minimum, maximum);
    return box;
}

QLabel* swatch(const QString& objectName, const QRect& geometry, QWidget* parent)
{
    QLabel* label = placed(new QLabel(parent), objectName, geometry);
    // Without this the label would not paint the Window colour that showColor puts into its
    // palette.
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

SpectrumBars::SpectrumBars(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    // Added before the signal is connected: the first entry of an empty box becomes current and
    // emits currentTextChanged, and the slot would then use m_edited before it is pointed at a set
    // below.
    cbWindows->addItem(tr("Main Window"), 1);
    connect(btFgColor, &QPushButton::clicked, this, &SpectrumBars::slot_foregroundColor);
    connect(btFgColorRec, &QPushButton::clicked, this, &SpectrumBars::slot_foregroundColorRec);
    connect(chkUseRecColor, &QCheckBox::clicked, this, &SpectrumBars::slot_useRecColor);
    connect(cbWindows, &QComboBox::currentTextChanged, this, &SpectrumBars::slot_cbWindowsIndexChanged);

    m_mainWindow = AppSettings::instance().GetSpectrumSettings();
    m_miniPlayer = AppSettings::instance().GetSpectrumSettingsMP();
    m_windowName = tr("Main Window");
    cbWindows->setCurrentIndex(cbWindows->findText(m_windowName, Qt::MatchExactly));
    m_edited = &m_mainWindow;
    settingsToForm();

    // The dialog offers bars, width and colour only.
    const QList<QWidget*> unused {chkUseRecColor, btFgColorRec, lblFgColorRec, sbHeight, label_3};
    // The hidden widgets still take part in settingsToForm and formToSettings, so values the user
    // cannot see are carried along.
    for (QWidget* widget : unused)
        widget->hide();
}

void SpectrumBars::buildForm()
{
    setObjectName(QStringLiteral("dlgSpectrumBars"));
    resize(320, 150);
    setMinimumSize(305, 97);
    setMaximumSize(320, 150);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The fixed places were laid out for an 8-point dialog font.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setWindowTitle(tr("Spectrum Bars"));

    label = placed(new QLabel(tr("Bars"), this), QStringLiteral("label"), QRect(10, 11, 50, 16));
    sbBars = spinBox(QStringLiteral("sbBars"), QRect(10, 25, 42, 22), 6, 32, this);
    label_2 = placed(new QLabel(tr("Width"), this), QStringLiteral("label_2"), QRect(65, 10, 45, 16));
    sbWidth = spinBox(QStringLiteral("sbWidth"), QRect(65, 25, 42, 22), 10, 40, this);
    label_3 = placed(new QLabel(tr("Height"), this), QStringLiteral("label_3"), QRect(115, 10, 60, 16));
    sbHeight = spinBox(QStringLiteral("sbHeight"), QRect(115, 25, 42, 22), 10, 65, this);
    btFgColor = placed(new QPushButton(tr("Co&lor..."), this), QStringLiteral("btFgColor"), QRect(160, 5, 105, 23));
    lblFgColor = swatch(QStringLiteral("lblFgColor"), QRect(275, 8, 15, 45), this);
    btFgColorRec = placed(new QPushButton(tr("Color &Rec..."), this), QStringLiteral("btFgColorRec"),
                          QRect(160, 32, 104, 23));
    lblFgColorRec = swatch(QStringLiteral("lblFgColorRec"), QRect(295, 8, 20, 45), this);
    frame = placed(new QFrame(this), QStringLiteral("frame"), QRect(0, 50, 319, 16));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    cbWindows = placed(new QComboBox(this), QStringLiteral("cbWindows"), QRect(7, 65, 127, 22));
    chkUseRecColor = placed(new QCheckBox(tr("Change when recording"), this), QStringLiteral("chkUseRecColor"),
                            QRect(5, 90, 294, 18));
    chkUseRecColor->setToolTip(tr("Change the color when recording"));
    label_4 = placed(new QLabel(tr("Width and height are a percentage of the display panel"), this),
                     QStringLiteral("label_4"), QRect(146, 105, 170, 40));
    label_4->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    label_4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_4->setWordWrap(true);
    buttonBox = placed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                       QStringLiteral("buttonBox"), QRect(5, 120, 130, 25));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setTabOrder(sbBars, sbWidth);
    setTabOrder(sbWidth, sbHeight);
    setTabOrder(sbHeight, btFgColor);
    setTabOrder(btFgColor, btFgColorRec);
    setTabOrder(btFgColorRec, cbWindows);
    setTabOrder(cbWindows, chkUseRecColor);
    setTabOrder(chkUseRecColor, buttonBox);
}

void SpectrumBars::settingsToForm()
{
    // A spin box keeps to its range, so a stored 40 bars shows as 32, and 32 is what
    // formToSettings gives back.
    sbBars->setValue(m_edited->bars);
    sbWidth->setValue(m_edited->width);
    sbHeight->setValue(m_edited->height);
    chkUseRecColor->setChecked(m_edited->useRecordingColor);
    // setChecked does not emit clicked, so slot_useRecColor does not run and the button has to be
    // set here.
    btFgColorRec->setEnabled(chkUseRecColor->isChecked());
    showColor(lblFgColor, m_edited->barColor);
    showColor(lblFgColorRec, m_edited->recordingBarColor);
}

void SpectrumBars::formToSettings(SpectrumSettings& settings)
{
    settings.bars = sbBars->value();
    settings.width = sbWidth->value();
    settings.height = sbHeight->value();
    // The colours have no input field to read; pickColor has already put them into the edited set.
    // When settings is that same set, each colour is simply copied onto itself.
    settings.barColor = m_edited->barColor;
    settings.recordingBarColor = m_edited->recordingBarColor;
    settings.useRecordingColor = chkUseRecColor->isChecked();
}

void SpectrumBars::showColor(QLabel* swatch, const QColor& color)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, color);
    swatch->setPalette(palette);
}

void SpectrumBars::pickColor(QColor& color, QLabel* swatch)
{
    const QColor picked = QColorDialog::getColor(color);
    // Cancelling the colour dialog gives an invalid colour, and the old one stays.
    if (!picked.isValid())
        return;
    color = picked;
    showColor(swatch, picked);
}

void SpectrumBars::slot_foregroundColor()
{
    pickColor(m_edited->barColor, lblFgColor);
}

void SpectrumBars::slot_foregroundColorRec()
{
    pickColor(m_edited->recordingBarColor, lblFgColorRec);
}

void SpectrumBars::slot_useRecColor()
{
    btFgColorRec->setEnabled(chkUseRecColor->isChecked());
}

void SpectrumBars::slot_cbWindowsIndexChanged(const QString& windowName)
{
    // The form still shows the previous window, so its values are stored before m_edited moves on;
    // afterwards they would overwrite the other window's set.
    formToSettings(*m_edited);
    const bool miniPlayer = windowName == tr("Mini Player");
    m_edited = miniPlayer ? &m_miniPlayer : &m_mainWindow;
    // Set before the values are loaded, or a main window height of 70 would be cut to 50 by the
    // mini player's range.
    sbHeight->setRange(10, miniPlayer ? 50 : 70);
    settingsToForm();
    m_windowName = windowName;
}

void SpectrumBars::windowSettings(const QString& windowName, const SpectrumSettings& stored,
                                  SpectrumSettings& settings)
{
    // Only the window on show can have numbers not yet stored; the other set is as loaded, or was
    // brought up to date when the user switched away from it. Names are compared as translated
    // text, so both sides must come from the same tr source.
    if (m_windowName == windowName)
        formToSettings(settings);
    else
        settings = stored;
}

void SpectrumBars::mainWindowSettings(SpectrumSettings& settings)
{
    windowSettings(tr("Main Window"), m_mainWindow, settings);
}

void SpectrumBars::miniPlayerSettings(SpectrumSettings& settings)
{
    windowSettings(tr("Mini Player"), m_miniPlayer, settings);
}
