#pragma once

#include "player/dialogs/basesettingstab.h"

#include <QList>

class AppSettings;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// The General page: the window's switches, the start-up action, the proxy,
// the mini player's opacity, the delay of scheduled starts, the Last.fm
// user and the two hotkeys. The start-up action, the user and the hotkeys
// are stored when chosen; the rest on OK. GUI thread only.
class SettingsGeneralTab : public BaseSettingsTab
{
    Q_OBJECT
public:
    explicit SettingsGeneralTab(QWidget* parent = nullptr);

    void onCheckClicked(QObject* sender) override;
    void loadSettings() override;
    void saveSettings() override;
    void updateControls() override;

    // The proxy text with its password masked, and the text to store for
    // what the field shows: an unchanged mask keeps the stored password.
    static QString maskedProxy(const QString& proxy);
    static QString proxyToStore(const QString& shown, const QString& stored);

public slots:
    void slot_startupChanged(int index);
    void slot_setLastFMUser();
    void slot_setHotkeys();

private:
    // A check box of the left column and its key's accessors.
    struct Switch
    {
        QCheckBox* box;
        bool (AppSettings::*get)() const;
        void (AppSettings::*set)(bool);
    };

    void buildForm();
    QVBoxLayout* buildLeftColumn();
    QVBoxLayout* buildRightColumn();
    QCheckBox* addSwitch(QVBoxLayout* column, const QString& name, const QString& text,
                         bool (AppSettings::*get)() const, void (AppSettings::*set)(bool));
    QCheckBox* findBox(const char* name) const;
    void setTopStationsEnabled(bool enabled);
    void setFocusOrder();

    QList<Switch> m_switches;
    QCheckBox* chkShowPopupHorz = nullptr;
    QPushButton* btSetHotkeys = nullptr;
    QComboBox* cbStartUp = nullptr;
    QCheckBox* chkAddTopStationsTooolbar = nullptr;
    QSpinBox* sbTopStationsToolbar = nullptr;
    QPushButton* btTopStationsToolbarSet = nullptr;
    QPushButton* btSetLastFMUser = nullptr;
    QLabel* lblLastFMUsername = nullptr;
    QLineEdit* teProxy = nullptr;
    QDoubleSpinBox* sbMiniPlayerOpacity = nullptr;
    QSpinBox* sbScheduleDelaySecs = nullptr;
    QString lastFmUser;
};
