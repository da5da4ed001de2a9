/*
 * Builds a settings page in code and moves values between its controls and AppSettings. On/off
 * options that map to one bool setting become rows of m_switches, each holding a check box with
 * its getter and setter, and loading, saving, click wiring and focus order all walk that list. The
 * constructor builds the controls before it wires them; loadSettings then fills them and
 * saveSettings writes them back. Some slots store their value straight away instead of waiting for
 * saveSettings. The proxy password is masked on its way to the screen and put back on its way to
 * the settings.
 */
#include "player/dialogs/settingsgeneraltab.h"

#include "player/storage/appsettings.h"
#include "qtextlib/hotkey.h"
#include "qtextlib/sethotkeydlg.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const int kGeneralSpacing = 6;
const int kGeneralMargin = 11;
// Applied through an empty widget at the foot of the right column, which keeps that column at
// least this wide.
const int kRightColumnWidth = 281;
const int kMaxTopStations = 10;
const int kMaxScheduleDelaySecs = 60;
const double kOpacityStep = 0.05;
// Values of the stored popup orientation. Loading treats anything but 1 as vertical, and saving
// then writes 2.
const int kHorizontalPopup = 1;
const int kVerticalPopup = 2;
// Has the same length for any password, so the field does not show how long the stored one is.
// proxyToStore compares against this exact text.
const QString kPasswordMask = QStringLiteral("\u2022\u2022\u2022\u2022");

// "user:password@server:port": the password lies between the first ":"
// and the last "@"; -1 when the text carries none.
int passwordStart(const QString& proxy)
{
    // In "ann:pw@host:80" the colon is at 3 and the "@" at 6, so the result is 4. "host:80" has no
    // "@", and in "ann@host:80" the first colon comes after the "@", so both give -1. Taking the
    // last "@" lets a password contain that character. An empty password, as in "ann:@host", still
    // gives a start, equal to the position of the "@".
    const int at = proxy.lastIndexOf(QLatin1Char('@'));
    const int colon = proxy.indexOf(QLatin1Char(':'));
    return at > 0 && colon >= 0 && colon < at ? colon + 1 : -1;
}

} // namespace

SettingsGeneralTab::SettingsGeneralTab(QWidget* parent)
    : BaseSettingsTab(parent)
{
    // Must come first: it creates the controls used below and fills m_switches.
    buildForm();
    // The number stored with each item, not its position, is what loading, saving and the slot
    // read, so items can be reordered. Both are added before the connect because the first item
    // added to an empty combo box becomes current and emits currentIndexChanged, which would store
    // "Do nothing" over the user's setting.
    cbStartUp->addItem(tr("Do nothing"), 0);
    cbStartUp->addItem(tr("Start last played station"), 1);
    connect(cbStartUp, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingsGeneralTab::slot_startupChanged);
    QT_EXT::appendEllipsis(btSetHotkeys);
    QT_EXT::appendEllipsis(btSetLastFMUser);

    QList<QAbstractButton*> buttons;
    for (const Switch& entry : qAsConst(m_switches))
        buttons << entry.box;
    // These are not in m_switches, so they are added by hand. btSetLastFMUser and btSetHotkeys
    // also get a slot of their own below; btTopStationsToolbarSet has no other connection in this
    // class.
    buttons << chkShowPopupHorz << btTopStationsToolbarSet << btSetLastFMUser << btSetHotkeys;
    connectCheckBoxes(buttons);
    connect(btSetLastFMUser, &QPushButton::clicked, this, &SettingsGeneralTab::slot_setLastFMUser);
    connect(btSetHotkeys, &QPushButton::clicked, this, &SettingsGeneralTab::slot_setHotkeys);

    // The ranges must be set before loadSettings runs, since setValue clamps to the range in
    // force. A stored count of 0 shows as 1 and one of 15 as 10, and saving writes back the
    // clamped number.
    sbTopStationsToolbar->setRange(1, kMaxTopStations);
    sbScheduleDelaySecs->setRange(0, kMaxScheduleDelaySecs);
    sbMiniPlayerOpacity->setRange(0.0, 1.0);
    sbMiniPlayerOpacity->setSingleStep(kOpacityStep);
}

void SettingsGeneralTab::buildForm()
{
    setObjectName(QStringLiteral("SettingsGeneralTab"));
    resize(636, 419);
    auto* columns = new QHBoxLayout(this);
    columns->setSpacing(kGeneralSpacing);
    columns->setContentsMargins(kGeneralMargin, kGeneralMargin, kGeneralMargin, kGeneralMargin);
    // The left column is built first, so its switches lead m_switches and the one from the right
    // column comes last. setFocusOrder names controls from both columns and therefore has to
    // follow them. Only the left column has a stretch factor, so it takes the extra width.
    columns->addLayout(buildLeftColumn(), 1);
    columns->addLayout(buildRightColumn());
    setFocusOrder();
}

QCheckBox* SettingsGeneralTab::addSwitch(QVBoxLayout* column, const QString& name, const QString& text,
                                         bool (AppSettings::*get)() const, void (AppSettings::*set)(bool))
{
    // Adding an option takes just one call here: the appended row makes loadSettings and
    // saveSettings handle it and gives it a place in the focus order. The object name is also a
    // lookup key for findBox and setFocusOrder. The box is returned so that the caller can add a
    // tool tip or keep the pointer.
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    column->addWidget(box);
    m_switches.append({box, get, set});
    return box;
}

QVBoxLayout* SettingsGeneralTab::buildLeftColumn()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    addSwitch(column, QStringLiteral("chkShowSpectrumBarsMain"), tr("Show peakmeters in main window"),
              &AppSettings::GetShowSpectrumBars, &AppSettings::SetShowSpectrumBars);
    addSwitch(column, QStringLiteral("chkShowSpectrumBarsMini"), tr("Show spectrum bars in mini panel"),
              &AppSettings::GetShowSpectrumBarsMP, &AppSettings::SetShowSpectrumBarsMP);
    addSwitch(column, QStringLiteral("chkMinimizeToSysTray"), tr("Minimize to system tray"),
              &AppSettings::GetMinimizeToTray, &AppSettings::SetMinimizeToTray);
    // This name must match the one given to findBox in onCheckClicked and updateControls, which
    // use the result directly.
    addSwitch(column, QStringLiteral("chkSortPresetMenu"), tr("Sort preset menu"), &AppSettings::GetSortQuickPresetMenu,
              &AppSettings::SetSortQuickPresetMenu);
    addSwitch(column, QStringLiteral("chkAutoCheckNewVersion"), tr("Automatically check for new version"),
              &AppSettings::GetAutoCheckNewVersion, &AppSettings::SetAutoCheckNewVersion);
    addSwitch(column, QStringLiteral("chkAllowMultipleStreams"), tr("Allow multiple stations"),
              &AppSettings::GetMultipleStreams, &AppSettings::SetMultipleStreams)
        ->setToolTip(tr("Allow more than one station to be played"));
    addSwitch(column, QStringLiteral("chkShowFavListLogos"), tr("Show station logos in favorites list"),
              &AppSettings::GetShowLogosFavList, &AppSettings::SetShowLogosFavList);
    // setFocusOrder looks for this name to place chkShowPopupHorz right after it.
    addSwitch(column, QStringLiteral("chkShowNewTrackPopup"), tr("Show new track popup window"),
              &AppSettings::GetShowNewTrackMessage, &AppSettings::SetShowNewTrackMessage);
    // Not made by addSwitch, because its setting is an orientation number rather than a bool.
    // loadSettings and saveSettings convert it on their own.
    chkShowPopupHorz = new QCheckBox(tr("Show new track popup horizontally"), this);
    chkShowPopupHorz->setObjectName(QStringLiteral("chkShowPopupHorz"));
    column->addWidget(chkShowPopupHorz);
    addSwitch(column, QStringLiteral("chkShowWin7ToolBar"), tr("Show taskbar buttons (Windows 7 only)"),
              &AppSettings::GetCreateWin7ToolBar, &AppSettings::SetCreateWin7ToolBar);
    addSwitch(column, QStringLiteral("chkStationVolume"), tr("Use separate volume for each active station"),
              &AppSettings::GetStationVolume, &AppSettings::SetStationVolume);
    addSwitch(column, QStringLiteral("chkAutoVolume"), tr("Dynamic volume boost"), &AppSettings::GetAutoVolume,
              &AppSettings::SetAutoVolume)
        ->setToolTip(tr("Try to boost the sound for low volume stations"));
    // While this box is checked, chkSortPresetMenu is disabled; onCheckClicked finds this one by
    // its name.
    addSwitch(column, QStringLiteral("chkQuickPresetsAsPopular"), tr("Set quick presets as most popular"),
              &AppSettings::GetQuickPresetsAsMostPopular, &AppSettings::SetQuickPresetsAsMostPopular)
        ->setToolTip(tr("Use this to show the top most popular stations in the quick presets"));
    addSwitch(column, QStringLiteral("chkStationListExpanded"), tr("Show search groups expanded"),
              &AppSettings::GetStationListExpanded, &AppSettings::SetStationListExpanded);
    addSwitch(column, QStringLiteral("chkStationListFavsExpanded"), tr("Show favorite groups expanded"),
              &AppSettings::GetStationListFavsExpanded, &AppSettings::SetStationListFavsExpanded);
    addSwitch(column, QStringLiteral("chkDownloadCoverArt"), tr("Show cover art"), &AppSettings::GetDownloadCoverArt,
              &AppSettings::SetDownloadCoverArt);
    addSwitch(column, QStringLiteral("chkShowWeather"), tr("Show weather panel"), &AppSettings::GetShowWeather,
              &AppSettings::SetShowWeather);
    addSwitch(column, QStringLiteral("chkHideMainWindowScheduled"),
              tr("Hide main window when started by a scheduled task"), &AppSettings::GetHideMainWindowScheduled,
              &AppSettings::SetHideMainWindowScheduled);
    column->addSpacing(kGeneralSpacing);
    btSetHotkeys = QT_EXT::namedButton(tr("Set Hotkeys"), QStringLiteral("btSetHotkeys"), this);
    column->addWidget(btSetHotkeys, 0, Qt::AlignLeft);
    column->addStretch(1);
    return column;
}

QVBoxLayout* SettingsGeneralTab::buildRightColumn()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(kGeneralSpacing);
    column->addWidget(QT_EXT::boldLabel(tr("On Startup:"), QStringLiteral("lblStartUp"), this));
    cbStartUp = new QComboBox(this);
    cbStartUp->setObjectName(QStringLiteral("cbStartUp"));
    column->addWidget(cbStartUp);
    // Loaded and saved through m_switches like the left column's boxes. The pointer is kept as
    // well, because onCheckClicked compares it with the sender and setFocusOrder moves it to
    // another place.
    chkAddTopStationsTooolbar = addSwitch(column, QStringLiteral("chkAddTopStationsTooolbar"),
                                          tr("Add top stations to toolbar"), &AppSettings::GetAddTopStationsToolbar,
                                          &AppSettings::SetAddTopStationsToolbar);
    chkAddTopStationsTooolbar->setToolTip(tr("Will add your 1-10 most popular stations to the main toolbar"));
    auto* topStations = new QHBoxLayout;
    sbTopStationsToolbar = new QSpinBox(this);
    sbTopStationsToolbar->setObjectName(QStringLiteral("sbTopStationsToolbar"));
    btTopStationsToolbarSet = QT_EXT::namedButton(tr("Set"), QStringLiteral("btTopStationsToolbarSet"), this);
    topStations->addWidget(sbTopStationsToolbar);
    topStations->addWidget(btTopStationsToolbarSet);
    topStations->addStretch(1);
    column->addLayout(topStations);

    auto* groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(groupBox);
    grid->setSpacing(kGeneralSpacing);
    grid->setContentsMargins(kGeneralMargin, kGeneralMargin, kGeneralMargin, kGeneralMargin);
    btSetLastFMUser = QT_EXT::namedButton(tr("Set Last.FM user"), QStringLiteral("btSetLastFMUser"), groupBox);
    lblLastFMUsername = new QLabel(groupBox);
    lblLastFMUsername->setObjectName(QStringLiteral("lblLastFMUsername"));
    grid->addWidget(btSetLastFMUser, 5, 0);
    grid->addWidget(lblLastFMUsername, 6, 0);
    column->addWidget(groupBox);

    auto* lblProxy = new QLabel(tr("Proxy string in the form ") + QLatin1Char('\n') + tr("user:password@server:port"),
                                this);
    lblProxy->setObjectName(QStringLiteral("lblProxy"));
    lblProxy->setWordWrap(true);
    column->addWidget(lblProxy);
    teProxy = new QLineEdit(this);
    teProxy->setObjectName(QStringLiteral("teProxy"));
    column->addWidget(teProxy);
    column->addWidget(QT_EXT::boldLabel(tr("Mini Player Opacity"), QStringLiteral("lblMiniPlayerOpacity"), this));
    sbMiniPlayerOpacity = new QDoubleSpinBox(this);
    sbMiniPlayerOpacity->setObjectName(QStringLiteral("sbMiniPlayerOpacity"));
    column->addWidget(sbMiniPlayerOpacity, 0, Qt::AlignLeft);
    column->addWidget(QT_EXT::boldLabel(tr("Schedule Delay Seconds"), QStringLiteral("lblScheduleDelaySecs"), this));
    sbScheduleDelaySecs = new QSpinBox(this);
    sbScheduleDelaySecs->setObjectName(QStringLiteral("sbScheduleDelaySecs"));
    column->addWidget(sbScheduleDelaySecs, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Zero height makes this invisible, while its fixed width still counts in the layout and keeps
    // the column from getting narrower than 281 pixels.
    auto* width = new QWidget(this);
    width->setFixedSize(kRightColumnWidth, 0);
    column->addWidget(width);
    return column;
}

void SettingsGeneralTab::setFocusOrder()
{
    // Follows the list rather than the order of creation, with two exceptions.
    // chkAddTopStationsTooolbar is left out of the loop and placed later, next to its spin box.
    // chkShowPopupHorz is not in the list, so it is slipped in after the box it stands under.
    QList<QWidget*> order;
    for (const Switch& entry : qAsConst(m_switches)) {
        if (entry.box != chkAddTopStationsTooolbar)
            order << entry.box;
        if (entry.box->objectName() == QLatin1String("chkShowNewTrackPopup"))
            order << chkShowPopupHorz;
    }
    order << btSetHotkeys << cbStartUp << chkAddTopStationsTooolbar << sbTopStationsToolbar << btTopStationsToolbarSet
          << btSetLastFMUser << teProxy << sbMiniPlayerOpacity << sbScheduleDelaySecs;
    // setTabOrder links only two widgets per call, so the pairs must overlap: first to second,
    // second to third, and so on.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void SettingsGeneralTab::setTopStationsEnabled(bool enabled)
{
    // Called with the stored value on loading and with the live state of the check box on a click.
    // Disabling only blocks input: saveSettings still writes the spin box's number.
    sbTopStationsToolbar->setEnabled(enabled);
    btTopStationsToolbarSet->setEnabled(enabled);
}

QCheckBox* SettingsGeneralTab::findBox(const char* name) const
{
    // Searches the page's descendants by object name and returns null when none matches. The
    // callers dereference the result at once, so their names must stay in step with those given to
    // addSwitch.
    return findChild<QCheckBox*>(QLatin1String(name));
}

void SettingsGeneralTab::onCheckClicked(QObject* sender)
{
    // Uses the live state of the boxes, since a click is not stored until saveSettings. Whichever
    // control sent the click, the page counts as modified afterwards.
    if (sender == chkAddTopStationsTooolbar)
        setTopStationsEnabled(chkAddTopStationsTooolbar->isChecked());
    QCheckBox* popular = findBox("chkQuickPresetsAsPopular");
    if (sender == popular)
        findBox("chkSortPresetMenu")->setEnabled(!popular->isChecked());
    setModified(true);
}

// The start-up choice is stored when the user makes it, not when it is
// shown.
void SettingsGeneralTab::loadSettings()
{
    AppSettings& settings = AppSettings::instance();
    for (const Switch& entry : qAsConst(m_switches))
        entry.box->setChecked((settings.*entry.get)());
    {
        // The blocker lasts only for this block, so later choices by the user reach
        // slot_startupChanged again. Without it, going from item 0 to item 1 here would write the
        // setting and mark the page modified just by showing it.
        const QSignalBlocker quiet(cbStartUp);
        cbStartUp->setCurrentIndex(cbStartUp->findData(settings.GetStartLastPlayedStation() ? 1 : 0));
    }
    chkShowPopupHorz->setChecked(settings.GetPopupInfoOrientation() == kHorizontalPopup);
    // Set from the stored value directly, so the controls are right without any click.
    setTopStationsEnabled(settings.GetAddTopStationsToolbar());
    sbTopStationsToolbar->setValue(int(settings.GetTopStationsToolbar()));
    teProxy->setText(maskedProxy(settings.GetProxy()));
    sbMiniPlayerOpacity->setValue(settings.GetMiniPlayerOpacity());
    sbScheduleDelaySecs->setValue(settings.GetScheduleDelaySecs());
    // GetLastFMLogin fills in both arguments; the password is dropped at the end of this method.
    // The name is kept in lastFmUser as the preset text of the input box.
    QString password;
    settings.GetLastFMLogin(lastFmUser, password);
    lblLastFMUsername->setText(lastFmUser);
    updateControls();
}

void SettingsGeneralTab::saveSettings()
{
    AppSettings& settings = AppSettings::instance();
    // The index is -1 when nothing is selected; the stored choice is then left alone.
    if (cbStartUp->currentIndex() >= 0)
        settings.SetStartLastPlayedStation(cbStartUp->currentData().toInt() != 0);
    settings.SetScheduleDelaySecs(sbScheduleDelaySecs->value());
    for (const Switch& entry : qAsConst(m_switches))
        (settings.*entry.set)(entry.box->isChecked());
    // The old proxy has to be read before it is overwritten, because the mask in the field can
    // only be resolved from it.
    settings.SetProxy(proxyToStore(teProxy->text(), settings.GetProxy()));
    settings.SetPopupInfoOrientation(chkShowPopupHorz->isChecked() ? kHorizontalPopup : kVerticalPopup);
    settings.SetMiniPlayerOpacity(sbMiniPlayerOpacity->value());
    settings.SetTopStationsToolbar(uint(sbTopStationsToolbar->value()));
    // Reads the stored flag, so it must follow the loop that stores the switches.
    updateControls();
    setModified(false);
}

void SettingsGeneralTab::updateControls()
{
    findBox("chkSortPresetMenu")->setEnabled(!AppSettings::instance().GetQuickPresetsAsMostPopular());
}

QString SettingsGeneralTab::maskedProxy(const QString& proxy)
{
    // Example: for "ann:pw@host:80" the start is 4 and the "@" at 6, so two characters are
    // replaced and the field shows the four bullets between "ann:" and "@host:80". Text without a
    // password comes back unchanged.
    const int start = passwordStart(proxy);
    if (start < 0)
        return proxy;
    QString masked = proxy;
    return masked.replace(start, proxy.lastIndexOf(QLatin1Char('@')) - start, kPasswordMask);
}

// The mask left in place stands for the stored password, also when the
// user or the server around it changed.
QString SettingsGeneralTab::proxyToStore(const QString& shown, const QString& stored)
{
    // Example: the stored text is "ann:pw@host:80" and the user changes the field to "bob", the
    // mask and "host2:80". The mask is found between 4 and 8, "pw" is cut from the stored text,
    // and the result is "bob:pw@host2:80".
    const int start = passwordStart(shown);
    const int storedStart = passwordStart(stored);
    // With no password on one of the two sides there is nothing to put back, so the field is
    // stored as it stands; clearing the field therefore clears the proxy.
    if (start < 0 || storedStart < 0)
        return shown;
    const int end = shown.lastIndexOf(QLatin1Char('@'));
    // Anything other than the exact mask is taken as a newly typed password.
    if (shown.mid(start, end - start) != kPasswordMask)
        return shown;
    const QString password = stored.mid(storedStart, stored.lastIndexOf(QLatin1Char('@')) - storedStart);
    return shown.left(start) + password + shown.mid(end);
}

void SettingsGeneralTab::slot_startupChanged(int index)
{
    // The write below takes effect before OK, and Cancel does not undo it. An index of -1 has no
    // item data, which reads as 0 and stores false.
    setModified(true);
    AppSettings::instance().SetStartLastPlayedStation(cbStartUp->itemData(index).toInt() == 1);
    updateControls();
}

void SettingsGeneralTab::slot_setLastFMUser()
{
    bool ok = false;
    const QString user
        = QInputDialog::getText(this, tr("LastFM"), tr("Username"), QLineEdit::Normal, lastFmUser, &ok);
    // Tested through ok rather than the text, because an empty name can also be confirmed.
    if (!ok)
        return;
    AppSettings& settings = AppSettings::instance();
    settings.SetLastFMLogin(user, QString());
    // Last.fm issues a session key for one user, so the old key cannot go with a new name.
    settings.SetLastFMSessionKey(QString());
    lblLastFMUsername->setText(user);
}

void SettingsGeneralTab::slot_setHotkeys()
{
    // Both actions live on the stack, so the menu call has to return before they go out of scope.
    // The choice is recognized by address, not by its translated text.
    QAction menuKey(tr("Show tray menu"), this);
    QAction streamKey(tr("Next stream"), this);
    QAction* chosen = QT_EXT::popupMenuAtCursor({&menuKey, &streamKey}, this, -1, -1);
    if (!chosen)
        return;
    AppSettings& settings = AppSettings::instance();
    const bool forMenu = chosen == &menuKey;
    QT_EXT::Hotkey current;
    current.fromString(forMenu ? settings.GetMenuHotkey() : settings.GetStreamHotkey());
    QT_EXT::SetHotkeyDlg dialog(this);
    dialog.setHotkey(current);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // This text is what fromString parses when the dialog is next opened, so both must use the
    // same format.
    const QString key = dialog.hotkey().text();
    if (forMenu)
        settings.SetMenuHotkey(key);
    else
        settings.SetStreamHotkey(key);
    setModified(true);
}
