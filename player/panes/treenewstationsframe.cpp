/*
 * Builds the bar above the new stations list and turns its controls into requests to that list.
 * There are two paths: the day count goes through refresh to loadNewStations, and the country goes
 * through showLocalStations to loadLocalStations. The country box starts later than the rest:
 * slot_Init fills it, chooseUsersCountry selects an entry, and only then are its changes connected
 * to a request.
 */
#include "player/panes/treenewstationsframe.h"

#include "player/dialogs/comboboxcountries.h"
#include "player/music/stationsearch.h"
#include "player/panes/treenewstationsview.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/spinboxex.h"
#include "qtextlib/widgethelpers.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The user's country may need a look-up; the pane shows first.
const int kNewStationsInitDelayMs = 2000;
const int kMaxNewStationDays = 7;
// "Show Local Stations" gets L as its letter.
const int kLocalMnemonicPosition = 5;

} // namespace

TreeNewStationsFrame::TreeNewStationsFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, TopBar, BarAtTop, QString())
    , m_days(new QT_EXT::SpinBoxEx(this))
    , m_countries(new ComboBoxCountries(this, false))
{
    setObjectName(QStringLiteral("TreeNewStationsFrame"));
    setHeaderText(tr("New Stations"));

    QPushButton* show =
        addBarButton(QStringLiteral("&%1").arg(tr("Show New Stations")), 250, &TreeNewStationsFrame::slot_Refresh);
    show->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico")));
    show->setToolTip(tr("Click here to populate"));
    m_days->setFinishOnEnter(true);
    connect(m_days, &QT_EXT::SpinBoxEx::signal_editingFinished, this,
            &TreeNewStationsFrame::slot_sbDaysEditingFinished);
    m_days->setRange(1, kMaxNewStationDays);
    m_days->setValue(1);
    m_days->setMaximumWidth(40);
    addToBar(m_days);
    auto* fromDays = new QLabel(tr("From days"), this);
    applyStyleSheet(fromDays);
    fromDays->setMaximumWidth(60);
    addToBar(fromDays);

    QString localText = tr("Show Local Stations");
    // In the English text position 5 is the L: "Show " takes 0 to 4. A shorter translation gets
    // its last letter instead, so a text of 4 letters uses position 3.
    QT_EXT::insertMnemonic(localText, qMin(kLocalMnemonicPosition, localText.size() - 1));
    addBarButton(localText, 200, &TreeNewStationsFrame::slot_localStations);
    addToBar(m_countries);
    // With the frame as context the timer's call is dropped if the pane is destroyed within the
    // delay.
    QTimer::singleShot(kNewStationsInitDelayMs, this, &TreeNewStationsFrame::slot_Init);
}

TreeNewStationsView* TreeNewStationsFrame::newStationsView()
{
    // The static cast relies on createStationView making the view; a change of the type made there
    // must be made here too.
    return static_cast<TreeNewStationsView*>(stationView());
}

TreeStationView* TreeNewStationsFrame::createStationView()
{
    return new TreeNewStationsView(this);
}

// The width is an upper limit, so the layout may make the button narrower. The slot may be an
// inherited one, as slot_Refresh is, because a base member pointer converts to this class's.
QPushButton* TreeNewStationsFrame::addBarButton(const QString& text, int maximumWidth,
                                                void (TreeNewStationsFrame::*slot)())
{
    auto* button = new QPushButton(text, this);
    button->setMaximumWidth(maximumWidth);
    connect(button, &QPushButton::clicked, this, slot);
    addToBar(button);
    return button;
}

void TreeNewStationsFrame::addToBar(QWidget* widget)
{
    // The widgets are created as children of the frame and move to the bar's own widget here, the
    // parent the layout expects of what it manages.
    widget->setParent(topBarLayout->parentWidget());
    // The column count is one past the last used column, so the widgets line up in the order of
    // the calls.
    topBarLayout->addWidget(widget, 0, topBarLayout->columnCount());
}

// The country may come from a look-up, later.
void TreeNewStationsFrame::slot_Init()
{
    // The box needs its entries before chooseUsersCountry can select one, whether the answer comes
    // at once or later.
    m_countries->load(false);
    StationSearch* window = StationSearch::instance();
    if (!window) {
        // Without a window there is nobody to ask, but the box must still be connected, so the
        // choice runs with an empty country.
        chooseUsersCountry(QString());
        return;
    }
    window->getUserCountry(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier), this,
                           [this](const QString& country) { chooseUsersCountry(country); });
}

// Connected only after the first choice, so that it asks nothing.
void TreeNewStationsFrame::chooseUsersCountry(const QString& country)
{
    m_countries->selectCountry(CLangManager::instance().countryToEnglish(country));
    // UniqueConnection keeps a repeated slot_Init from connecting twice, which would send two
    // requests for one change.
    connect(m_countries, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TreeNewStationsFrame::slot_cbCountriesIndexchanged, Qt::UniqueConnection);
}

void TreeNewStationsFrame::slot_sbDaysEditingFinished()
{
    refresh();
}

void TreeNewStationsFrame::slot_cbCountriesIndexchanged(int)
{
    showLocalStations();
}

void TreeNewStationsFrame::refresh()
{
    TreeNewStationsView* view = newStationsView();
    // The day count is read at the time of the request, so the button and the end of editing in
    // the box use the same current value.
    view->loadNewStations(m_days->value());
    view->setFocus();
}

void TreeNewStationsFrame::showLocalStations()
{
    const QString country = m_countries->currentCountryName();
    // Nothing is stored or requested while no country is chosen.
    if (country.isEmpty())
        return;
    // The country is remembered as the box names it; the request below gets it through
    // countryToEnglish, as the directory query takes the English name.
    AppSettings::instance().SetAppCountry(country);
    TreeNewStationsView* view = newStationsView();
    view->loadLocalStations(CLangManager::instance().countryToEnglish(country));
    view->setFocus();
}
