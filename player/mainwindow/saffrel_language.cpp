// The interface languages of the View menu and the window's side of the
// new-version check.

#include "player/mainwindow/saffrel.h"

#include "player/dialogs/newversiondlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"

#include <QDir>
#include <QSystemTrayIcon>

namespace {

// Builds the language menu from the *.lng files, applies the user's choice and presents new
// versions. Each menu entry carries an index into m_languageFiles, which slot_langMenu turns back
// into a file name before it loads the file and asks for a restart. For versions, slot_newVersion
// decides between silence, a tray notice and the dialog; clicking the notice leads back to a
// manual check.
const int kNewVersionNoticeMs = 4000;
const int kNewVersionNoticeId = 1;

// Null for a language whose country is unknown.
const NS_COUNTRIES::CountryApp* languageCountry(const QString& languageFile)
{
    // Cuts the name at its first dot: "German.lng" gives "German".
    const QString language = languageFile.section(QLatin1Char('.'), 0, 0);
    return AppSettings::instance().countriesFile().findCountry(CLangManager::languageCountry(language));
}

} // namespace

void Saffrel::createLanguageMenu()
{
    AppSettings& settings = AppSettings::instance();
    m_languageFiles = QDir(settings.languagesFolder())
                          .entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Unsorted);
    if (m_languageFiles.isEmpty())
        return;
    delete m_languageMenu;
    QString current = settings.GetLangFile();
    if (current.isEmpty())
        current = CLangManager::kEnglishFile;
    m_languageMenu = new QMenu(tr("Language"), this);
    m_languageMenu->setStatusTip(tr("Select your preferred language"));
    menu_View->addSeparator();
    menu_View->addMenu(m_languageMenu);
    // English is offered even when the folder has no file for it. It must be appended before the
    // loop, which gives each entry its index.
    if (!m_languageFiles.contains(CLangManager::kEnglishFile))
        m_languageFiles.append(CLangManager::kEnglishFile);
    for (int i = 0; i < m_languageFiles.size(); ++i) {
        const QString& file = m_languageFiles.at(i);
        auto* action = new QAction(file.section(QLatin1Char('.'), 0, 0), this);
        action->setCheckable(true);
        action->setData(i);
        const NS_COUNTRIES::CountryApp* country = languageCountry(file);
        if (country)
            action->setIcon(country->flagIcon());
        action->setChecked(file == current);
        m_languageMenu->addAction(action);
    }
    if (const NS_COUNTRIES::CountryApp* country = languageCountry(current))
        m_languageMenu->setIcon(country->flagIcon());
    connect(m_languageMenu, &QMenu::triggered, this, &Saffrel::slot_langMenu);
}

// The running window keeps its texts: the new language shows after the
// restart, and stays chosen when the user declines it.
void Saffrel::slot_langMenu(QAction* action)
{
    // value returns an empty string for an index outside the list, and the choice is then ignored.
    // The list must keep its order as long as the menu built from it is in use.
    const QString file = m_languageFiles.value(action->data().toInt());
    if (file.isEmpty())
        return;
    // The entries are in no exclusive group, so the old mark is cleared by hand. Choosing the
    // current language again would toggle its mark off; setting it afterwards restores it.
    for (QAction* entry : m_languageMenu->actions())
        entry->setChecked(false);
    action->setChecked(true);
    setLanguageFile(file);
    // slot_Lang takes the file name from the settings, so the choice has to be set before it runs.
    slot_Lang();
    askRestart(false, true);
}

void Saffrel::slot_Lang()
{
    AppSettings& settings = AppSettings::instance();
    CLangManager::instance().load(settings.languageFilePath(settings.GetLangFile()));
}

void Saffrel::slot_autoCheckNewVersion()
{
    actionAutomatically_check_for_new_version->setChecked(AppSettings::instance().ToggleAutoCheckNewVersion());
}

void Saffrel::slot_CheckNewVersion()
{
    checkNewVersion(true);
}

// A version found by itself is shown once in the dialog; the tray's notice
// keeps coming until then.
void Saffrel::slot_newVersion(const QString& version, const QString& text, bool manual)
{
    AppSettings& settings = AppSettings::instance();
    if (!manual) {
        // Only checks that were not manual are silenced for a version already shown; a manual one
        // opens the dialog every time.
        if (version == settings.GetCheckedVersion())
            return;
        if (m_trayIcon && m_trayIcon->isVisible()) {
            showPopupMessage(version, tr("New Version Available"), kNewVersionNoticeMs, kNewVersionNoticeId);
            return;
        }
    }
    NewVersionDlg dialog(this);
    dialog.setVersionInfo(version, text);
    dialog.exec();
    // Stored however the dialog was closed. The notice path returns earlier and leaves the stored
    // version as it was.
    settings.SetCheckedVersion(version);
}
