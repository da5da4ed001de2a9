#pragma once

#include "player/dialogs/basesettingstab.h"

class Mp3EncodingPage;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QWidget;

// The Recording page: the clean-up of old and short recordings, the file
// name formats, audio tags and the MP3 encoder. "Delete now" runs the
// window's clean-up at once and follows it until it ends. GUI thread only.
class SettingsRecordingTab : public BaseSettingsTab
{
    Q_OBJECT
public:
    explicit SettingsRecordingTab(QWidget* parent = nullptr);

    void loadSettings() override;
    void saveSettings() override;

public slots:
    void slot_setRecordingFormat();
    void slot_streamTypeIndexChanged(const QString& type);
    void slot_cleanUpNow();
    // The window's clean-up has ended.
    void slot_cleanUpFinished();

private:
    void buildForm();
    QWidget* buildCleanUpGroup();
    QWidget* buildEncodingGroup();
    void showCleanUpRunning(bool running);

    QSpinBox* sbCleanUpOldRecordingsDays = nullptr;
    QPushButton* btCleanUpNow = nullptr;
    QSpinBox* sbCleanUpSmallRecordingsSecs = nullptr;
    QPushButton* btRecordingFormat = nullptr;
    QCheckBox* chkSaveAudioTags = nullptr;
    QComboBox* cbStreamType = nullptr;
    QWidget* encodingPage = nullptr;
    Mp3EncodingPage* mp3Page = nullptr;
    bool m_stopShown = false;
};
