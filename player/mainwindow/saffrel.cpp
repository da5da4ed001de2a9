// The main window object: construction, teardown and the program-wide
// objects the window keeps.

#include "player/mainwindow/saffrel.h"

#include "platform/win/crashreport.h"
#include "player/dialogs/appwebbrowser.h"
#include "player/dialogs/datetimedlg.h"
#include "player/dialogs/minipanel.h"
#include "player/playback/appstream.h"
#include "player/playback/schedulelist.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/apptranslator.h"
#include "player/storage/clangmanager.h"
#include "player/storage/controlkeystate.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presets.h"
#include "player/storage/recentstationlist.h"
#include "qtextlib/messageboxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

// Not an owner: the window is a local of ProgramStart::runWindow, and this is null before it is
// set and after its destructor.
Saffrel* g_mainWindow = nullptr;

// Both pointers change together, so code that asks AppWindow and code that uses g_mainWindow see
// the same window.
void setMainWindow(Saffrel* window)
{
    g_mainWindow = window;
    AppWindow::setInstance(window);
}

namespace {

const QString kDefaultLangFile = QStringLiteral("English.lng");
const QString kToolbarPresetsName = QStringLiteral("toolbar");
const int kQuickPresetCount = 26;

} // namespace

Saffrel::Saffrel(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_handCursor(Qt::PointingHandCursor)
    , m_waitCursor(Qt::WaitCursor)
    , m_streamManager(nullptr)
    , m_lastFMTracks(nullptr)
{
    webNetworkAccessManager();
    ControlKeyState::watch();
    BrontalRadioAPI::setNewStationDaysAsker(&DateTimeDlg::askNewStationDays);
    Win::installCrashHandler(AppSettings::instance().appFilePath(QStringLiteral("velmora-crash")),
                             HttpVersion::kProgramVersion);
    // The translator and the language file come before setupUi, so texts translated while the
    // widgets are made find both in place.
    QCoreApplication::installTranslator(new AppTranslator(this));
    toolbarPresets().setName(kToolbarPresetsName, false);
    loadLanguage();
    AppSettings& settings = AppSettings::instance();
    m_lastFM.setKeys(settings.lastFMApiKey(), settings.lastFMSecret());
    m_lastFM.setSessionKey(settings.GetLastFMSessionKey());
    QT_EXT::setMessageBoxTitle(AppSettings::appTitle());
    QT_EXT::setMessageBoxParent(this);
    setAcceptDrops(true);
    setupUi(this);
    loadLists();
    m_savedSize = size();
    createQuickPresetsMenu();
    setupToolBars();
    initIcons();
    createPanels();
    initMainWindow();
    connectMenuAndSearchSignals();
    initVolumeAndOptions();
    // From here on the destructor saves the window's state.
    m_initialized = true;
    initTaskBar();
}

// Streams still posting to the window must find no pointer to it.
Saffrel::~Saffrel()
{
    // A window registered after this one keeps its place.
    if (g_mainWindow == this)
        setMainWindow(nullptr);
    // Gone before the streams stop: their last reports reach the window.
    delete m_miniPanel;
    // Reports arriving while the streams stop would otherwise find a dangling pointer.
    m_miniPanel = nullptr;
    m_cleanupRecordings.stop(true);
    closeCompanionBrowser();
    if (displayTimer)
        displayTimer->stop();
    // Stays true through the stopping, the saving and the clean-up, then returns to its old value
    // when the destructor's body ends.
    QScopedValueRollback<bool> busy(m_busy, true);
    m_streamManager.stopAll(false);
    if (m_initialized)
        saveWindowState();
    // The stopped recordings have queued their last jobs.
    keepPendingTagJobs();
    deleteTempFiles();
}

// A file that does not load leaves the interface English; its error is
// shown once the window is up.
void Saffrel::loadLanguage()
{
    AppSettings& settings = AppSettings::instance();
    m_langFile = settings.GetLangFile();
    // m_langFile keeps the chosen name even if the load fails; only an empty setting is replaced
    // by "English.lng".
    if (m_langFile.isEmpty())
        m_langFile = kDefaultLangFile;
    CLangManager::instance().load(settings.languageFilePath(m_langFile));
    m_languageError = CLangManager::instance().errorText();
}

// Missing files leave the lists as made here.
void Saffrel::loadLists()
{
    restoreAccount();
    AppSettings& settings = AppSettings::instance();
    if (!settings.GetQuickPresetsAsMostPopular()) {
        // The 26 empty places come first, so a missing file still leaves a full set. With the most
        // popular stations as presets, the list is not touched here.
        presets().createEmpty(kQuickPresetCount);
        presets().load(false);
    }
    toolbarPresets().load(true);
    scheduleList().load();
    // The font is read straight into appFont(); when that fails, the window's own font is taken.
    if (!settings.GetAppFont(appFont()))
        appFont() = font();
}

void Saffrel::initTaskBar()
{
    // With the option off, the test stops before init and winId, so no native handle is asked for
    // and no signal is connected.
    if (!AppSettings::instance().GetCreateWin7ToolBar() || !m_taskBar.init(winId()))
        return;
    connect(&m_taskBar, &TaskBarWin::signal_Play, this, &Saffrel::slot_TogglePlay);
    connect(&m_taskBar, &TaskBarWin::signal_VolumeMute, this, &Saffrel::slot_volumeMute);
    connect(&m_taskBar, &TaskBarWin::signal_AddToWishList, this, &Saffrel::slot_addNowPlayingToWishList);
    connect(&m_taskBar, &TaskBarWin::signal_PurchaseTrack, this, &Saffrel::slot_PurchaseTrack);
    connect(&m_taskBar, &TaskBarWin::signal_NextStation, this, &Saffrel::selectNextStream);
    connect(&m_taskBar, &TaskBarWin::signal_PreviousStation, this, &Saffrel::selectPrevStream);
    connect(&m_taskBar, &TaskBarWin::signal_Raise, this, &Saffrel::restoreWindow);
    connect(&m_taskBar, &TaskBarWin::signal_Volume, sldVolume, &QSlider::setValue);
    connect(&m_taskBar, &TaskBarWin::signal_MediaPlay, this, &Saffrel::slot_mediaPlay);
    connect(&m_taskBar, &TaskBarWin::signal_MediaStop, this, &Saffrel::slot_mediaStop);
    connect(&m_taskBar, &TaskBarWin::signal_OpenAddress, this, &Saffrel::slot_openAddress);
    m_taskBar.setVolume(sldVolume->value());
}

// An existing ".bak" stays: it is the copy from before the settings went
// wrong. Favourites the database refused get a last try.
void Saffrel::saveWindowState()
{
    hideTrayIcon();
    storeOutputVolume();
    saveUnsavedFavorites();
    AppSettings& settings = AppSettings::instance();
    // Comes before the two saves below, so the backup does not contain the geometry and state they
    // write.
    settings.backupSettingsFile();
    settings.saveWindowGeometry(this);
    settings.saveMainWindowState(this);
}

AppStream* Saffrel::currentStream() const
{
    return m_streamManager.currentStream();
}

bool Saffrel::isCurrentStream(const QObject* stream) const
{
    // Without the null test, a null stream would count as current whenever currentStream() is
    // null, as null equals null. The pointers are compared, not followed.
    return stream && currentStream() == stream;
}

Presets& Saffrel::presets()
{
    // Made at the first call and shared by reference for the rest of the program; as a static it
    // outlives the window, whose destructor may still use it. The accessors below work alike, each
    // with an object of its own.
    static Presets list;
    return list;
}

Presets& Saffrel::toolbarPresets()
{
    static Presets list;
    return list;
}

QFont& Saffrel::appFont()
{
    static QFont font;
    return font;
}

FavoriteStations& Saffrel::favoriteStations()
{
    static FavoriteStations list;
    return list;
}

RecentStationList& Saffrel::recentStations()
{
    static RecentStationList list;
    return list;
}

void addEllipsisToButton(QAbstractButton* button)
{
    // A second call changes nothing: "Browse" becomes "Browse..." once, and dots anywhere in the
    // text count. The button must not be null.
    if (!button->text().contains(QLatin1String("...")))
        button->setText(button->text() + QStringLiteral("..."));
}
