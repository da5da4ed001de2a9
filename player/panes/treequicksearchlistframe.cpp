/*
 * Connects a station list with three helpers that are made on demand: the station page, the filter
 * line and the clear button. A selection change starts a timer; its timeout loads the logo, fills
 * the page if there is one and emits signal_timerSelChanged. A typed character creates and shows
 * the filter line, whose text then reaches the list through applyFilter or resetFilter. A helper
 * can still be null when a slot runs, so the pointers are tested before use.
 */
#include "player/panes/treequicksearchlistframe.h"

#include "player/dialogs/lineeditlabel.h"
#include "player/panes/stationpanel.h"
#include "player/panes/treestationpanelframe.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/lineeditex.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QResizeEvent>

namespace {

const int kResultSelectionDelayMs = 500;
const int kFilterLineHeight = 20;
const int kClearButtonOffset = 32;
const int kClearButtonHeight = 28;
const int kClearButtonPadding = 8;
const char kFilterLineStyle[] = "QFrame { font-weight: bold; border-radius: 8px; background-color: %1; color: %2; } "
                                "QLineEdit { color: white; }";

} // namespace

TreeQuickSearchListFrame::TreeQuickSearchListFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_list(new TreeStations(this, false))
{
    setObjectName(QStringLiteral("TreeQuickSearchListFrame"));
    if (m_list->objectName().isEmpty())
        m_list->setObjectName(QStringLiteral("TreeStations"));
    setCenterWidget(m_list);
    m_selectionTimer.setSingleShot(true);
    // Two slots share the name slot_selChanged: the one with a Preset starts the timer, the one
    // without does the work, so qOverload has to pick.
    connect(&m_selectionTimer, &QTimer::timeout, this, qOverload<>(&TreeQuickSearchListFrame::slot_selChanged));
    connect(m_list, &TreeStations::signal_selChanged, this,
            qOverload<Preset*>(&TreeQuickSearchListFrame::slot_selChanged));
    connect(m_list, &TreeStations::signal_startFiltering, this, &TreeQuickSearchListFrame::slot_startFiltering);
    connect(m_list, &TreeStations::signal_filterCleared, this, &TreeQuickSearchListFrame::slot_filterCleared);
}

StationPanel* TreeQuickSearchListFrame::stationPanel() const
{
    // Null until showStationPanel(true) has run once.
    return m_panelFrame ? m_panelFrame->stationPanel() : nullptr;
}

void TreeQuickSearchListFrame::showStationPanel(bool show)
{
    if (show && !m_panelFrame) {
        m_panelFrame = new TreeStationPanelFrame(this);
        // stationPanel() reads m_panelFrame, so the frame must be assigned before this line.
        stationPanel()->setStationList(m_list);
        connect(stationPanel(), &StationPanel::signal_streamChanged, this,
                &TreeQuickSearchListFrame::slot_streamChanged);
    }
    if (m_panelFrame)
        showBesideCenter(m_panelFrame, show, TreeStationPanelFrame::kPageWidth);
    // Qt sends no resize event while the frame's own size stays the same, so the handler is called
    // directly, with the current size as both old and new.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void TreeQuickSearchListFrame::initPane()
{
    m_list->initTree();
}

// Each change starts the delay again: only the last one reaches the page.
void TreeQuickSearchListFrame::slot_selChanged(Preset*)
{
    // Changes at 0, 200 and 400 ms give one timeout, at about 900 ms.
    m_selectionTimer.start(kResultSelectionDelayMs);
}

void TreeQuickSearchListFrame::slot_selChanged()
{
    // The slot is public and can run without the timer; stopping it keeps a pending timeout from
    // doing the work a second time.
    m_selectionTimer.stop();
    Preset* preset = m_list->currentPreset();
    // Without a current station the page keeps what it showed and no signal goes out.
    if (!preset)
        return;
    preset->loadLogo();
    if (StationPanel* panel = stationPanel()) {
        panel->setStation(preset);
        panel->lookUpOnNow(preset);
    }
    emit signal_timerSelChanged(preset);
}

void TreeQuickSearchListFrame::slot_streamChanged(Preset*)
{
    m_list->setFocus();
}

void TreeQuickSearchListFrame::slot_startFiltering(QChar character)
{
    createFilterLine();
    createClearButton();
    m_filterLine->show();
    // A null character opens the line with its text untouched; a real one replaces the text.
    if (!character.isNull())
        m_filterLine->lineEdit()->setText(QString(character));
    m_filterLine->setFocus();
}

void TreeQuickSearchListFrame::createFilterLine()
{
    if (m_filterLine)
        return;
    m_filterLine = new LineEditLabel(this);
    QString background;
    QString foreground;
    // The colours are read once, when the line is created; later calls return early and keep them.
    AppSettings::instance().themeColors(background, foreground);
    m_filterLine->setStyleSheet(QString::fromLatin1(kFilterLineStyle).arg(background, foreground));
    connect(m_filterLine, &LineEditLabel::signal_Search, this, &TreeQuickSearchListFrame::slot_filterSearch);
    connect(m_filterLine, &LineEditLabel::signal_Cleared, this, &TreeQuickSearchListFrame::slot_filterClear);
    connect(m_filterLine, &LineEditLabel::signal_Hidden, this, &TreeQuickSearchListFrame::slot_filterHidden);
    // The line is a child of this frame, not of the list, so the list's corner is mapped to frame
    // coordinates. For a list 400 wide with its top at 10, the line is 200 wide and runs from 10
    // to 30, which is 21 pixels because QRect counts the bottom row.
    QRect area(m_list->mapTo(this, QPoint()), m_list->size());
    area.setBottom(area.top() + kFilterLineHeight);
    area.setWidth(area.width() / 2);
    m_filterLine->setGeometry(area);
}

void TreeQuickSearchListFrame::createClearButton()
{
    if (m_clearButton)
        return;
    m_clearButton = new QPushButton(tr("Clear filter"), this);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    connect(m_clearButton, &QPushButton::clicked, this, &TreeQuickSearchListFrame::slot_filterClear);
    const int width = m_clearButton->fontMetrics().horizontalAdvance(m_clearButton->text()) + kClearButtonPadding;
    placeClearButton(width, kClearButtonOffset);
}

// At the frame's bottom-right corner.
void TreeQuickSearchListFrame::placeClearButton(int width, int height)
{
    // The top edge depends on kClearButtonOffset, not on the height passed. In a frame of 300 by
    // 200, right() is 299 and bottom() is 199, so a button 90 wide starts at x 209, y 167.
    const QRect frame = rect();
    m_clearButton->setGeometry(frame.right() - width, frame.bottom() - kClearButtonOffset, width, height);
}

void TreeQuickSearchListFrame::slot_filterSearch(const QString& text)
{
    // Sent before the list changes, and for an empty text too, so directly connected slots run
    // while the previous filter is still in place.
    emit signal_startFiltering(text);
    // The button is left alone on this path; slot_filterCleared hides it when the list sends
    // signal_filterCleared.
    if (text.isEmpty()) {
        m_list->resetFilter();
        return;
    }
    m_list->applyFilter(text);
    if (!m_clearButton)
        return;
    // The two-argument arg() replaces both places in one pass, so a "%1" typed by the user stays
    // as typed.
    m_clearButton->setText(QStringLiteral("%1 (%2)").arg(tr("Clear filter"), text));
    // Measured after setText, since the width follows the new text.
    placeClearButton(m_clearButton->fontMetrics().horizontalAdvance(m_clearButton->text()) + kClearButtonPadding,
                     kClearButtonHeight);
    m_clearButton->show();
}

void TreeQuickSearchListFrame::slot_filterClear()
{
    m_list->resetFilter();
    emit signal_clearFilter();
    if (!m_clearButton)
        return;
    m_clearButton->hide();
    m_list->setFocus();
}

// Unlike slot_filterClear, this leaves the focus where it is.
void TreeQuickSearchListFrame::slot_filterCleared(int)
{
    if (m_clearButton)
        m_clearButton->hide();
}

void TreeQuickSearchListFrame::slot_filterHidden()
{
    m_list->setFocus();
}
