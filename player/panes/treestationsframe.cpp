/*
 * Joins a station list to the pane around it. A selection change in the list only starts a timer;
 * when that runs out, the station current at that moment gets its logo loaded, goes to the station
 * panel if there is one, and is announced by signal_timerSelChanged. The panel is wired to the
 * list the first time it is shown, so stationPanel() may be null until then. Characters typed into
 * the list go to the filter box.
 */
#include "player/panes/treestationsframe.h"

#include "player/panes/stationpanel.h"
#include "player/panes/treestationpanelframe.h"
#include "player/panes/treestations.h"
#include "player/storage/preset.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"

#include <QTimer>

namespace {

const int kStationSelectionDelayMs = 500;

} // namespace

TreeStationsFrame::TreeStationsFrame(QWidget* parent, TreeStations* stationList, const QString& name)
    : TreeBaseFavoritesFrame(parent, name)
    , m_stationList(stationList)
    , m_selectionTimer(new QTimer(this))
{
    if (m_stationList->objectName().isEmpty())
        m_stationList->setObjectName(QStringLiteral("TreeStations"));
    setObjectName(QStringLiteral("TreeStationsFrame_") + m_stationList->objectName());
    m_stationList->setParent(this);
    setCenterWidget(m_stationList);
    m_selectionTimer->setSingleShot(true);
    connect(m_selectionTimer, &QTimer::timeout, this, qOverload<>(&TreeStationsFrame::slot_selChanged));
    connect(m_stationList, &TreeStations::signal_selChanged, this,
            qOverload<Preset*>(&TreeStationsFrame::slot_selChanged));
    connect(m_stationList, &TreeStations::signal_startFiltering, this, &TreeStationsFrame::slot_startFiltering);
}

StationPanel* TreeStationsFrame::stationPanel() const
{
    return stationPanelFrame() ? stationPanelFrame()->stationPanel() : nullptr;
}

void TreeStationsFrame::initPane()
{
    m_stationList->initTree();
}

void TreeStationsFrame::showStationPanel(bool show)
{
    // Must be worked out before the base class call, which brings the panel frame into being;
    // afterwards a first show could not be told from a later one, and signal_streamChanged would
    // be connected again each time.
    const bool firstPanel = show && !stationPanelFrame();
    TreeBaseFavoritesFrame::showStationPanel(show);
    if (!firstPanel)
        return;
    stationPanel()->setStationList(m_stationList);
    connect(stationPanel(), &StationPanel::signal_streamChanged, this, &TreeStationsFrame::slot_streamChanged);
}

void TreeStationsFrame::showStationOnPanel(Preset* preset)
{
    if (StationPanel* panel = stationPanel())
        panel->setStation(preset);
}

// Each change starts the delay again: only the last one is reported.
void TreeStationsFrame::slot_selChanged(Preset*)
{
    m_selectionTimer->start(kStationSelectionDelayMs);
}

void TreeStationsFrame::slot_selChanged()
{
    // The slot is public, so it may run before the timeout; stopping the timer keeps the same
    // selection from being reported twice.
    m_selectionTimer->stop();
    Preset* preset = m_stationList->currentPreset();
    if (!preset)
        return;
    preset->loadLogo();
    showStationOnPanel(preset);
    emit signal_timerSelChanged(preset);
}

void TreeStationsFrame::slot_streamChanged(Preset*)
{
    m_stationList->setFocus();
}

void TreeStationsFrame::slot_startFiltering(QChar character)
{
    QT_EXT::LineEditFilter* box = filterBox();
    if (!box)
        return;
    // The typed character replaces whatever text the box held.
    box->setFocus();
    box->lineEdit()->setText(QString(character));
}
