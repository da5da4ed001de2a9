#pragma once

#include "player/storage/spectrumsettings.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

// The "Spectrum Bars" dialog: bar count, width and colour of the main
// window's spectrum. It edits a copy of the stored settings and carries the
// mini player's along unchanged; the caller stores the results after OK.
// Colours reach the edited record at once, the numbers only through
// formToSettings. GUI thread only.
class SpectrumBars : public QDialog
{
    Q_OBJECT
public:
    explicit SpectrumBars(QWidget* parent = nullptr);

    void mainWindowSettings(SpectrumSettings& settings);
    void miniPlayerSettings(SpectrumSettings& settings);

public slots:
    void slot_foregroundColor();
    void slot_foregroundColorRec();
    void slot_useRecColor();
    void slot_cbWindowsIndexChanged(const QString& windowName);

private:
    void buildForm();
    void settingsToForm();
    // The background colour of the target stays as it was.
    void formToSettings(SpectrumSettings& settings);
    void pickColor(QColor& color, QLabel* swatch);
    static void showColor(QLabel* swatch, const QColor& color);
    // The results for one window: the form's when it is the one edited.
    void windowSettings(const QString& windowName, const SpectrumSettings& stored, SpectrumSettings& settings);

    SpectrumSettings m_mainWindow;
    SpectrumSettings m_miniPlayer;
    SpectrumSettings* m_edited = &m_mainWindow;
    QString m_windowName;

    QLabel* label = nullptr;
    QSpinBox* sbBars = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* sbWidth = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* sbHeight = nullptr;
    QPushButton* btFgColor = nullptr;
    QLabel* lblFgColor = nullptr;
    QPushButton* btFgColorRec = nullptr;
    QLabel* lblFgColorRec = nullptr;
    QFrame* frame = nullptr;
    QComboBox* cbWindows = nullptr;
    QCheckBox* chkUseRecColor = nullptr;
    QLabel* label_4 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
