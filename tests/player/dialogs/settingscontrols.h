#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QList>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QVariant>

// The settings pages' controls read and set the way a user sees and uses
// them: a box is clicked, a number or text typed, a list item reached
// with the keyboard.
namespace SettingsControls {

// A check box of the General page, its key, and what it shows while the
// key is absent.
struct Switch
{
    const char* control;
    const char* key;
    bool byDefault;
};

inline const QList<Switch>& generalSwitches()
{
    static const QList<Switch> switches = {
        {"chkShowSpectrumBarsMain", "ShowSpectrumBars", true},
        {"chkShowSpectrumBarsMini", "ShowSpectrumBarsMP", true},
        {"chkMinimizeToSysTray", "MinimizeToTray", false},
        {"chkSortPresetMenu", "SortQuickPresetMenu", true},
        {"chkAutoCheckNewVersion", "AutoCheckNewVersion", false},
        {"chkAllowMultipleStreams", "MultipleStreams", true},
        {"chkShowFavListLogos", "ShowLogosFavList", false},
        {"chkShowNewTrackPopup", "ShowNewTrackMessage", true},
        {"chkShowWin7ToolBar", "CreateWin7ToolBar", true},
        {"chkStationVolume", "StationVolume", true},
        {"chkAutoVolume", "AutoVolume", true},
        {"chkQuickPresetsAsPopular", "QuickPresetsAsMostPopular", false},
        {"chkStationListExpanded", "StationListExpanded", true},
        {"chkStationListFavsExpanded", "StationListFavsExpanded", true},
        {"chkDownloadCoverArt", "DownloadCoverArt", true},
        {"chkShowWeather", "ShowWeather", true},
        {"chkHideMainWindowScheduled", "HideMainWindowScheduled", true},
        {"chkAddTopStationsTooolbar", "AddTopStationsToolbar", false},
    };
    return switches;
}

// A page as the dialog shows it: inside a tab widget, not a window.
template <typename Tab>
struct TabPage
{
    TabPage()
    {
        host.addTab(tab, QStringLiteral("Page"));
        tab->loadSettings();
        host.show();
    }
    template <typename T>
    T* find(const QString& name)
    {
        T* control = tab->template findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QTabWidget host;
    Tab* tab = new Tab;
};

inline QVariant shownValue(QWidget* control)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked();
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return spin->value();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control))
        return spin->value();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentData();
    if (auto* slider = qobject_cast<QSlider*>(control))
        return slider->value();
    return {};
}

// Over the whole text: a number typed, a text pasted (it may hold
// characters no key gives).
inline void typeInto(QWidget* editor, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->selectAll();
        edit->insert(text);
        return;
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        spin->selectAll();
    QTest::keyClicks(editor, text);
}

inline void enterValue(QWidget* control, const QVariant& value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (box->isChecked() != value.toBool())
            box->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int wanted = combo->findData(value);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        slider->setValue(value.toInt());
    } else {
        typeInto(control, value.toString());
    }
}

} // namespace SettingsControls
