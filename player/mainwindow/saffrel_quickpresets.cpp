// The quick presets: the menu that plays them, the "Set quick preset"
// menu, the commands that fill the slots, and the text and icon every
// preset action shares (tool bar station buttons too).

#include "player/mainwindow/saffrel.h"

#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPixmap>
#include <QWidgetAction>

namespace {

// Builds two menus from the preset slots and leads a click in either back to a station or a slot.
// A play entry carries its preset's address as data while the preset keeps the entry as its user
// data, and a click is resolved only when both agree. An entry of the "Set quick preset" menu
// carries its slot position instead. Commands that fill a slot end in notifyPresetChanged(), whose
// signal has both menus filled again. createQuickPresetsMenu() must run before
// createPresetEntries(), which uses the play menu without creating it.
const QString kPresetActionName = QStringLiteral("action_Preset");
const QString kRadioStationIcon = QStringLiteral(":/Saffrel/Resources/RadioStation.ico");
const QSize kIconSize(48, 48);
// The number serves for comparison only: stationOfAction() looks for a listed preset with this
// address and never turns the number back into a pointer.
quint64 stationAddress(const Preset* preset)
{
    return quint64(quintptr(preset));
}

// Takes the first picture that loads: the preset's logo, the file at its source icon path, then
// the built-in icon. The first two are forced to 48x48 without keeping proportions, so a 96x48
// logo is squeezed to half its width; the built-in icon keeps its own size.
QPixmap actionPicture(const Preset& preset)
{
    QPixmap picture = preset.logo();
    if (!picture.isNull())
        return picture.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (picture.load(preset.sourceIconPath()))
        return picture.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QPixmap(kRadioStationIcon);
}

} // namespace

// Quick presets edited by hand only while they are not the most played
// favourites.
void Saffrel::createPresetEntries()
{
    menuConfigure->addSeparator();
    m_quickPresetsMenu->setTitle(tr("Quick Presets"));
    m_quickPresetsMenu->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/presets.ico")));
    menuConfigure->addMenu(m_quickPresetsMenu);
    // Null when the presets follow the most played favourites and the menu was never made; the
    // separator is then left out too.
    if (QMenu* setMenu = setPresetsMenu()) {
        menuConfigure->addSeparator();
        menuConfigure->addMenu(setMenu);
    }
    if (!AppSettings::instance().GetQuickPresetsAsMostPopular()) {
        menuConfigure->addSeparator();
        menuConfigure->addAction(action_Edit_Presets);
    }
    menuConfigure->addSeparator();
    editToolbarStationsAction = new QAction(tr("Edit toolbar stations"), this);
    editToolbarStationsAction->setStatusTip(tr("Edit toolbar stations that have been dragged to a toolbar"));
    menuConfigure->addAction(editToolbarStationsAction);
    connect(action_Edit_Presets, &QAction::triggered, this, &Saffrel::slot_editPresets);
    connect(editToolbarStationsAction, &QAction::triggered, this, &Saffrel::slot_editToolbarStations);
    connect(actionSort_quick_preset_menu, &QAction::triggered, this, &Saffrel::slot_sortQuickPresetMenu);
    connect(actionConfigure_Toolbars, &QAction::triggered, this, &Saffrel::slot_configureToolBars);
    // notifyPresetChanged() refills the menus through this connection, so a change announced
    // earlier would not reach them. The method is meant to run once: a second run would add the
    // entries again and call each connected slot twice.
    connect(this, &Saffrel::signal_presetChanged, this, &Saffrel::slot_presetChanged);
    connect(this, &Saffrel::signal_toolbarStationDropped, this, &Saffrel::slot_toolbarStationDropped);
}

// The quick presets of the most played favourites, once these are loaded.
void Saffrel::fillMostPopularPresets()
{
    if (!AppSettings::instance().GetQuickPresetsAsMostPopular())
        return;
    // The presets must be filled first, because the menu is built from them. The "Set quick
    // preset" menu needs no refill here, as createSetPresetsMenu() does nothing in this mode.
    presets().fillFromFavorites(favoriteStations());
    createQuickPresetsMenu();
}

// The QMenu is created once and only its entries are replaced, so its place in the configure menu
// and its triggered connection outlast every refill.
void Saffrel::createQuickPresetsMenu()
{
    if (!m_quickPresetsMenu) {
        m_quickPresetsMenu = new QMenu(this);
        connect(m_quickPresetsMenu, &QMenu::triggered, this, &Saffrel::slot_presetPlayActionTriggered);
    }
    QT_EXT::clearMenuLater(m_quickPresetsMenu);
    const AppSettings& settings = AppSettings::instance();
    // Most played mode overrides the sort setting: with both switched on, the list still comes by
    // play count.
    const bool sorted = settings.GetSortQuickPresetMenu() && !settings.GetQuickPresetsAsMostPopular();
    Presets::PresetList list;
    if (sorted)
        presets().sortedList(list);
    else
        presets().listByPlayCount(list);
    for (const Preset::PresetPtr& preset : qAsConst(list)) {
        if (preset->isEmpty(true))
            continue;
        qCDebug(lcWindow).noquote() << "createQuickPresetsMenu()" << preset->stationName();
        auto* action = new QAction(m_quickPresetsMenu);
        action->setObjectName(QStringLiteral("%1_%2").arg(kPresetActionName, preset->stationId()));
        setPresetActionIcon(action, *preset);
        action->setToolTip(preset->stationName());
        action->setStatusTip(preset->stationName());
        m_quickPresetsMenu->addAction(action);
        action->setText(quickPresetLabel(*preset));
        // Both halves of the link are needed, the address in the action and the action in the
        // preset. A refill gives the preset a new action, so an entry from an earlier fill no
        // longer resolves in stationOfAction().
        action->setData(stationAddress(preset.data()));
        preset->setUserData(action);
        requestButtonLogo(action, preset.data());
    }
    // The placeholder belongs to the window, not to the menu, so one action can be added again at
    // later fills. It has no data, which slot_presetPlayActionTriggered() reads as 0 and ignores
    // without a message.
    if (m_quickPresetsMenu->isEmpty()) {
        if (!m_nothingFoundAction) {
            m_nothingFoundAction = new QAction(tr("Nothing found"), this);
            m_nothingFoundAction->setObjectName(QStringLiteral("actionPresetsNothingFound"));
        }
        m_quickPresetsMenu->addAction(m_nothingFoundAction);
    }
}

// The shortcut number goes before the name, within the menu's 50 characters.
QString Saffrel::quickPresetLabel(const Preset& preset) const
{
    // A name that starts with a digit gets a leading space, which ends up before the shortcut
    // number as well: "1Live" with shortcut 3 becomes " 3. 1Live", and " 1Live" without a
    // shortcut. The prefix is joined before shortening, so it uses up part of the permitted
    // length.
    QString label;
    const QString name = preset.stationName();
    if (!name.isEmpty() && name.at(0).isDigit())
        label += QLatin1Char(' ');
    if (preset.shortcut() != 0)
        label += QStringLiteral("%1. ").arg(preset.shortcut());
    return shortMenuText(label + name);
}

// May return null, so callers must test the result. Once made, the menu is returned even if the
// mode has changed to most played since.
QMenu* Saffrel::setPresetsMenu()
{
    if (!m_setPresetsMenu)
        createSetPresetsMenu();
    return m_setPresetsMenu;
}

void Saffrel::createSetPresetsMenu()
{
    // In most played mode a menu made earlier keeps its old entries, since this returns before
    // clearing them.
    if (AppSettings::instance().GetQuickPresetsAsMostPopular())
        return;
    if (!m_setPresetsMenu) {
        m_setPresetsMenu = new QMenu(this);
        connect(m_setPresetsMenu, &QMenu::triggered, this, &Saffrel::slot_presetSetActionTriggered);
        connect(m_setPresetsMenu, &QMenu::aboutToShow, this, &Saffrel::slot_setPresetMenuShow);
        connect(m_setPresetsMenu, &QMenu::aboutToHide, this, &Saffrel::slot_setPresetMenuHide);
    }
    QT_EXT::clearMenuLater(m_setPresetsMenu);
    m_setPresetsMenu->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/add_preset.ico")));
    m_setPresetsMenu->setTitle(tr("Set quick preset"));
    Presets::PresetList positions;
    presets().listByPosition(positions);
    qCDebug(lcWindow) << "Presets count=" << positions.size();
    for (int position = 0; position < positions.size(); ++position) {
        const Preset& preset = *positions.at(position);
        auto* action = new QAction(m_setPresetsMenu);
        QString label;
        if (preset.isEmpty(true)) {
            emptyPresetLabel(label, position);
            // The slot's letter is its mnemonic, and no other letter.
            label.prepend(QLatin1Char('&'));
        } else {
            qCDebug(lcWindow).noquote() << "createSetPresetsMenu()" << preset.stationName();
            setPresetActionIcon(action, preset);
            label = shortMenuText(preset.stationName());
        }
        action->setStatusTip(tr("Click on a preset to set it. Presets can be reused."));
        action->setText(label);
        m_setPresetsMenu->addAction(action);
        // The list index is the slot number that slot_presetSetActionTriggered() hands to setAt().
        // Empty slots must therefore keep their entry: skipping one would shift the number of
        // every slot after it.
        action->setData(position);
    }
}

void Saffrel::refreshPresetMenus()
{
    createSetPresetsMenu();
    createQuickPresetsMenu();
}

void Saffrel::setPresetActionText(QAction* action, const Preset& preset)
{
    const QString text = shortMenuText(preset.stationName());
    action->setText(text);
    action->setStatusTip(text);
    action->setToolTip(text);
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    // A button inside a QWidgetAction does not take over the action's text or tips by itself, so
    // it is given them here. A default widget that is no button still gets the tips; a plain
    // action has no widget and is finished already.
    if (QWidget* button = widgetAction ? widgetAction->defaultWidget() : nullptr) {
        button->setStatusTip(text);
        button->setToolTip(text);
        if (auto* toolButton = qobject_cast<QAbstractButton*>(button))
            toolButton->setText(text);
    }
}

void Saffrel::setPresetActionIcon(QAction* action, const Preset& preset)
{
    action->setIcon(QIcon(actionPicture(preset)));
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    // qobject_cast passes null through, so this one test covers a plain action, a widget action
    // without a widget, and a widget that is no button.
    if (auto* button = qobject_cast<QAbstractButton*>(widgetAction ? widgetAction->defaultWidget() : nullptr))
        button->setIcon(action->icon());
}

Presets* Saffrel::quickPresets()
{
    return &presets();
}

bool Saffrel::isInQuickPresetsById(const QString& stationId) const
{
    return presets().contains(stationId);
}

// A station without id is known by its exact name only.
bool Saffrel::isInQuickPresets(const Preset& preset) const
{
    // With an id the name plays no part: two stations of the same name but different ids count as
    // different.
    if (!preset.stationId().isEmpty())
        return isInQuickPresetsById(preset.stationId());
    const Presets::PresetMap& map = presets().presetMap();
    for (const Preset::PresetPtr& stored : map) {
        // The comparison is case-sensitive, so "Radio One" does not match "radio one".
        if (stored->stationName() == preset.stationName())
            return true;
    }
    return false;
}

// A record freed with its list may be followed by a new one at the same
// address: the record must also name the action as its own.
Preset* Saffrel::stationOfAction(const QAction* action) const
{
    // Values up to kLastNonStationData, including the 0 of a null action or one without data, are
    // not addresses and end the search at once.
    const quint64 address = action ? action->data().toULongLong() : 0;
    if (address <= kLastNonStationData)
        return nullptr;
    auto isStation = [action, address](const Preset::PresetPtr& preset) {
        return stationAddress(preset.data()) == address && preset->userData() == action;
    };
    // Quick presets are searched first, then tool bar stations, then the top stations. The pointer
    // returned is the list's own record, so callers must not keep it beyond a change of that list.
    for (Presets* list : {&presets(), &toolbarPresets()}) {
        for (const Preset::PresetPtr& preset : qAsConst(list->presetMap())) {
            if (isStation(preset))
                return preset.data();
        }
    }
    for (const Preset::PresetPtr& preset : m_topStations) {
        if (isStation(preset))
            return preset.data();
    }
    return nullptr;
}

// Without a current stream the result is an empty preset, not an error; callers check
// isEmpty(true) and tell the user.
Preset Saffrel::stationToActOn()
{
    Preset preset;
    if (AppStream* stream = currentStream())
        preset.fromStation(stream->GetStationConst());
    return preset;
}

void Saffrel::slot_presetPlayActionTriggered(QAction* action)
{
    if (action->data().toULongLong() == 0)
        return;
    Preset* preset = stationOfAction(action);
    if (!preset || preset->isEmpty(false)) {
        QT_EXT::showInformation(tr("The selected preset failed to load"), nullptr, this);
        return;
    }
    connectStation(*preset);
}

void Saffrel::slot_presetButtonTriggered()
{
    if (!currentStream())
        return;
    const int position = presets().firstFreeIndex();
    if (position < 0) {
        QT_EXT::showInformation(tr("No more presets available"), nullptr, this);
        return;
    }
    // Taken before the question is asked, so the station the user confirms is the one stored, even
    // if another becomes current while the dialog is open.
    const Preset preset = stationToActOn();
    if (preset.isEmpty(true)) {
        QT_EXT::showInformation(tr("You must select or play a station first"), nullptr, this);
        return;
    }
    if (isInQuickPresets(preset)) {
        QT_EXT::showInformation(preset.stationName() + QStringLiteral("<br><br>") +
                                    tr("The station already exists in your quick presets."),
                                nullptr, this);
        return;
    }
    const QString question = tr("This will add <b>%1</b> to your presets. Continue?").arg(preset.stationName());
    if (QT_EXT::askYesNoCancel(question, nullptr, this) != QMessageBox::Yes)
        return;
    if (presets().setAt(position, preset) < 0) {
        QT_EXT::showInformation(tr("Failed to add preset"), nullptr, this);
        return;
    }
    notifyPresetChanged(nullptr);
}

// A station without id may take several slots.
void Saffrel::slot_presetSetActionTriggered(QAction* action)
{
    if (isTreeMenuActive())
        return;
    const Preset preset = stationToActOn();
    if (preset.isEmpty(true)) {
        QT_EXT::showInformation(tr("No station is currently active"), nullptr, this);
        return;
    }
    // The whole list is checked, not just the chosen slot: a station with an id that sits in slot
    // 2 is refused for slot 5, and for slot 2 itself.
    if (!preset.stationId().isEmpty() && isInQuickPresets(preset)) {
        QT_EXT::showInformation(QStringLiteral("<b>") + preset.stationName() + QStringLiteral("</b> ") +
                                    tr("The station already exists in your quick presets."),
                                nullptr, this);
        return;
    }
    // The slot's earlier station leaves the menu with its entry: both menus
    // are made again.
    if (presets().setAt(action->data().toInt(), preset) >= 0)
        notifyPresetChanged(nullptr);
}

void Saffrel::notifyPresetChanged(QAction* action)
{
    emit signal_presetChanged(action);
}

// Every entry is made again, in the menu's order and with its logo.
void Saffrel::slot_presetChanged(QAction* action)
{
    Q_UNUSED(action)
    refreshPresetMenus();
}

void Saffrel::addToQuickPresetsById(const QString& stationId)
{
    const Preset::PresetPtr station = PresetCache::find(stationId);
    if (!station) {
        QT_EXT::showInformation(tr("Failed to find station"), nullptr, this);
        return;
    }
    // The local pointer stays in scope during the call, so the record remains held while messages
    // are shown.
    addToQuickPresets(station.data());
}

void Saffrel::addToQuickPresets(Preset* preset)
{
    if (!preset || preset->isEmpty(true))
        return;
    if (isInQuickPresets(*preset)) {
        QT_EXT::showInformation(tr("The station already exists in your quick presets."), nullptr, this);
        return;
    }
    // Position -1 names no particular slot; a negative result means that nothing was stored, and
    // the user is told that no slot is left.
    if (presets().setAt(-1, *preset) < 0) {
        QT_EXT::showInformation(tr("No more presets available"), nullptr, this);
        return;
    }
    // Comes after the store has succeeded, so a station that was refused or found no slot is not
    // offered.
    offerAsFavorite(*preset);
    notifyPresetChanged(nullptr);
}

void Saffrel::slot_sortQuickPresetMenu()
{
    // The check mark is set from the value the toggle returns, which ties it to the setting. Only
    // the play menu is refilled, since the other one lists the slots by position.
    actionSort_quick_preset_menu->setChecked(AppSettings::instance().ToggleSortQuickPresetMenu());
    createQuickPresetsMenu();
}
