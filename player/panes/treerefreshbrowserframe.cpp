/*
 * Frames a pane's content and gives it an optional bar of buttons, chosen by a bit mask when the
 * pane is made. A click runs a slot that calls a virtual operation; the operations here are empty,
 * so a derived pane overrides those whose buttons it asks for. A station view is made late: the
 * first show or the first call of stationView, whichever comes first, gets it from
 * createStationView, puts it in the centre and announces it by a signal.
 */
#include "player/panes/treerefreshbrowserframe.h"

#include "player/music/stationsearch.h"
#include "player/panes/treestationview.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"

#include <QGridLayout>
#include <QIcon>
#include <QPushButton>

namespace {

const int kBarHeight = 48;
const QString kBarName = QStringLiteral("TreeRefreshBrowserTopFrame");

} // namespace

TreeRefreshBrowserFrame::TreeRefreshBrowserFrame(QWidget* parent, int buttons, int position,
                                                 const QString& backgroundColor)
    : TreeBaseFrame(parent, true)
{
    setObjectName(QStringLiteral("TreeRefreshBrowserFrame"));
    // Any bit makes the bar: TopBar (1) alone gives one without buttons, while 0 leaves
    // topBarLayout and the button pointers null.
    if (buttons != 0)
        createBar(buttons, position, backgroundColor);
}

// The standard buttons stand in this order whatever the order of the bits.
void TreeRefreshBrowserFrame::createBar(int buttons, int position, const QString& backgroundColor)
{
    auto* bar = new QFrame(this);
    bar->setObjectName(kBarName);
    topBarLayout = new QGridLayout(bar);
    // The selector carries the bar's object name, so a given colour stays on the bar and off other
    // frames inside it.
    if (backgroundColor.isEmpty())
        applyStyleSheet(bar);
    else
        bar->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }").arg(kBarName, backgroundColor));
    if (position == BarAtTop)
        setTopWidget(bar, kBarHeight);
    else
        setBottomWidget(bar, kBarHeight);
    // Each bit is tested alone: 6 is RefreshButton (2) plus LocalStationsButton (4), so both are
    // made and exportButton stays null.
    if (buttons & RefreshButton) {
        refreshButton = addButton(QStringLiteral("&%1...").arg(tr("Show Stations")), 250,
                                  &TreeRefreshBrowserFrame::slot_Refresh);
        refreshButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/RadioStation.ico")));
        refreshButton->setToolTip(tr("Click here to populate"));
    }
    if (buttons & ExportButton)
        exportButton = addButton(tr("Export") + QStringLiteral("..."), 100, &TreeRefreshBrowserFrame::slot_Export);
    if (buttons & LocalStationsButton) {
        localStationsButton = addButton(QStringLiteral("&%1...").arg(tr("Local Stations")), 200,
                                        &TreeRefreshBrowserFrame::slot_localStations);
        showUserFlag();
    }
}

// A stored country answers at once; otherwise the window's location
// look-up answers later, never to a frame that has gone.
void TreeRefreshBrowserFrame::showUserFlag()
{
    const auto showFlag = [this](const QString& country) {
        localStationsButton->setIcon(AppSettings::instance().countriesFile().flagOf(country));
    };
    // An empty country first, so that the button has its icon even when there is no window or the
    // answer comes late.
    showFlag(QString());
    if (StationSearch* window = StationSearch::instance())
        window->getUserCountry(false, this, showFlag);
}

QPushButton* TreeRefreshBrowserFrame::addButton(const QString& text, int maximumWidth,
                                                void (TreeRefreshBrowserFrame::*slot)())
{
    auto* button = new QPushButton(text, topBarLayout->parentWidget());
    button->setMaximumWidth(maximumWidth);
    connect(button, &QPushButton::clicked, this, slot);
    // The column count grows with the widgets added, so a new button lands to the right of the one
    // before.
    topBarLayout->addWidget(button, 0, topBarLayout->columnCount());
    return button;
}

QWidget* TreeRefreshBrowserFrame::browser() const
{
    return centerWidget();
}

TreeStationView* TreeRefreshBrowserFrame::stationView()
{
    if (m_stationView)
        return m_stationView;
    m_stationView = createStationView();
    // A null answer is not remembered: a pane without a station list asks createStationView again
    // at the next show.
    if (!m_stationView)
        return nullptr;
    setCenterWidget(m_stationView);
    // m_stationView is already set here, so a receiver that calls stationView gets this view and
    // not a second one.
    emit signal_stationViewMade(m_stationView);
    return m_stationView;
}

TreeStationView* TreeRefreshBrowserFrame::createStationView()
{
    return nullptr;
}

void TreeRefreshBrowserFrame::showEvent(QShowEvent* event)
{
    stationView();
    TreeBaseFrame::showEvent(event);
}

void TreeRefreshBrowserFrame::refresh() {}

void TreeRefreshBrowserFrame::exportStations() {}

void TreeRefreshBrowserFrame::showLocalStations() {}

void TreeRefreshBrowserFrame::slot_Export()
{
    exportStations();
    if (QWidget* center = centerWidget())
        center->setFocus();
}

void TreeRefreshBrowserFrame::slot_Refresh()
{
    refresh();
    if (QWidget* center = centerWidget())
        center->setFocus();
}

void TreeRefreshBrowserFrame::slot_localStations()
{
    showLocalStations();
}
