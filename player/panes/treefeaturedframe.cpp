/*
 * Turns the pane's buttons into dialogs and menus and passes what the user picks to the
 * StationSearch window; no request to the directory is made here. Each command looks the window up
 * when it runs and tests it for null before use. The local stations command has two halves, a
 * country look-up and then the dialog, joined by a callback and guarded by m_countryAsked. The
 * outside directories live in one map that both fills their menu and resolves the chosen entry to
 * an address.
 */
#include "player/panes/treefeaturedframe.h"

#include "player/music/stationsearch.h"
#include "player/panes/featuredtextdlg.h"
#include "player/panes/selectcountrydlg.h"
#include "player/panes/treefeaturedview.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "qtextlib/widgethelpers.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPushButton>

TreeFeaturedFrame::TreeFeaturedFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, TopBar | RefreshButton | LocalStationsButton, BarAtTop, QString())
{
    setObjectName(QStringLiteral("TreeFeaturedFrame"));
    setHeaderText(tr("Featured Stations"));
    const AppSettings& settings = AppSettings::instance();
    // The keys serve twice: slot_Directories() shows them as menu texts and finds the address by
    // the same text. It strips ampersands first, so a key must not contain one.
    m_directories.insert(QStringLiteral("Tunein"), settings.tuneInSiteUrl());
    m_directories.insert(QStringLiteral("BBC Podcasts"), settings.podcastDirectoryUrl());
    m_popularButton = addBarButton(tr("Popular"), QStringLiteral("popular.png"), &TreeFeaturedFrame::slot_Popular);
    // Outside administrator mode the button stays null. slot_Directories() places its menu by this
    // button and so needs it to exist.
    if (settings.isAdminMode(false))
        m_directoriesButton = addBarButton(QStringLiteral("&%1").arg(tr("External Radio Directories")),
                                           QStringLiteral("ie_small.png"), &TreeFeaturedFrame::slot_Directories);
}

TreeFeaturedView* TreeFeaturedFrame::featuredView()
{
    // The cast holds as long as createStationView() makes a TreeFeaturedView; an override that
    // returned another type would break it.
    return static_cast<TreeFeaturedView*>(stationView());
}

TreeStationView* TreeFeaturedFrame::createStationView()
{
    return new TreeFeaturedView(this);
}

QPushButton* TreeFeaturedFrame::addBarButton(const QString& text, const QString& icon,
                                             void (TreeFeaturedFrame::*slot)())
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/Saffrel/Resources/") + icon), text,
                                   topBarLayout->parentWidget());
    connect(button, &QPushButton::clicked, this, slot);
    // The column count is the index one past the last column: with columns 0 to 2 present the
    // button goes into column 3, to the right of the others.
    topBarLayout->addWidget(button, 0, topBarLayout->columnCount());
    return button;
}

// The country goes out in English: the directory knows no other names.
void TreeFeaturedFrame::refresh()
{
    FeaturedTextDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString country = CLangManager::instance().countryToEnglish(dialog.country());
    // An empty country is not remembered, but it still goes on to the list together with the
    // genre.
    if (!country.isEmpty())
        AppSettings::instance().addLastCountry(country);
    if (StationSearch* window = StationSearch::instance())
        window->showFeaturedList(dialog.genre(), country);
}

// The country picker opens when the user's country is known, which may
// take a look-up; clicks meanwhile add no second picker.
void TreeFeaturedFrame::showLocalStations()
{
    StationSearch* window = StationSearch::instance();
    if (!window) {
        // Without the window there is no look-up, so the dialog is given an empty country at once.
        pickLocalCountry(QString());
        return;
    }
    if (m_countryAsked)
        return;
    // Raised before the call: if the callback ran within getUserCountry(), raising it afterwards
    // would leave it up and block every later click.
    m_countryAsked = true;
    window->getUserCountry(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier), this,
                           [this](const QString& country) {
                               m_countryAsked = false;
                               pickLocalCountry(country);
                           });
}

// Browsing another country leaves the user's own country as it is.
void TreeFeaturedFrame::pickLocalCountry(const QString& country)
{
    StationSearch* window = StationSearch::instance();
    const CLangManager& languages = CLangManager::instance();
    SelectCountryDlg dialog(this);
    dialog.setCountry(languages.countryToEnglish(country));
    if (dialog.exec() == QDialog::Accepted && window)
        window->showFeaturedList(languages.countryToEnglish(dialog.country()), QStringLiteral("c:"));
    // The list gets the keyboard back after a cancelled dialog too.
    featuredView()->setFocus();
}

void TreeFeaturedFrame::slot_Popular()
{
    if (StationSearch* window = StationSearch::instance())
        window->showFeaturedTop();
}

void TreeFeaturedFrame::slot_Directories()
{
    QMenu menu(this);
    // QMap runs in key order, so "BBC Podcasts" comes before "Tunein" whichever was inserted
    // first.
    for (auto entry = m_directories.cbegin(); entry != m_directories.cend(); ++entry)
        menu.addAction(entry.key());
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    const QPoint corner = m_directoriesButton->geometry().bottomLeft();
    // The button's geometry is in its parent's coordinates, so the parent has to map the corner to
    // the screen. A dismissed menu returns null.
    const QAction* chosen = menu.exec(m_directoriesButton->parentWidget()->mapToGlobal(corner));
    if (!chosen)
        return;
    // The action's text can carry accelerator marks by now, which the keys do not have. A text
    // that is not in the map gives an empty address, and nothing is opened.
    const QString url = m_directories.value(QString(chosen->text()).remove(QLatin1Char('&')));
    StationSearch* window = StationSearch::instance();
    if (window && !url.isEmpty())
        window->openInCompanionBrowser(url);
}
