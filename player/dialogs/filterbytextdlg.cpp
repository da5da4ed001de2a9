/*
 * Previews which station names contain the typed text, without holding up the event loop for long.
 * Typing only sets m_textChanged; the poll timer picks it up and calls search, which resets the
 * walk and starts the slice timer. Each slice goes on from m_next and re-arms the timer until the
 * list ends or the text changes. stopSearch ends a walk and restores the cursor.
 */
#include "player/dialogs/filterbytextdlg.h"

#include "player/dialogs/formgrid.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

const int kPollMs = 1000;
const int kMinimumLetters = 2;
// Long enough to add many rows at once, short enough that typing shows.
const int kSliceMs = 8;

} // namespace

FilterByTextDlg::FilterByTextDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , lblName(new QLabel(tr("Name"), this))
    , leText(new QLineEdit(this))
    , listResults(new QListWidget(this))
{
    setObjectName(QStringLiteral("FilterByTextDlgClass"));
    resize(285, 300);
    lblName->setObjectName(QStringLiteral("lblName"));
    leText->setObjectName(QStringLiteral("leText"));
    listResults->setObjectName(QStringLiteral("listResults"));
    // Rows of one line each: thousands of them lay out without measuring each.
    listResults->setUniformItemSizes(true);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* grid = newFormGrid(this);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(leText, 1, 0);
    grid->addWidget(listResults, 2, 0);
    grid->addWidget(buttonBox, 3, 0);
    setButtonBox(buttonBox, nullptr);
    setWindowTitle(tr("Filter"));

    m_pollTimer.setInterval(kPollMs);
    m_sliceTimer.setSingleShot(true);
    // A zero interval fires once the waiting events are handled, so key presses get their turn
    // between two slices.
    m_sliceTimer.setInterval(0);
    connect(leText, &QLineEdit::textChanged, this, &FilterByTextDlg::slot_textTextChanged);
    connect(&m_pollTimer, &QTimer::timeout, this, &FilterByTextDlg::slot_filterTimerUpdate);
    connect(&m_sliceTimer, &QTimer::timeout, this, &FilterByTextDlg::slot_searchSlice);
}

FilterByTextDlg::~FilterByTextDlg()
{
    // Destroying the dialog during a walk would otherwise leave the application's wait cursor on.
    stopSearch();
}

void FilterByTextDlg::setList(const QList<Preset::PresetPtr>* stations)
{
    m_stations = stations;
    m_pollTimer.start();
}

QString FilterByTextDlg::text() const
{
    return leText->text();
}

void FilterByTextDlg::slot_textTextChanged(const QString&)
{
    m_textChanged = true;
}

void FilterByTextDlg::slot_filterTimerUpdate()
{
    if (m_textChanged)
        search(leText->text());
}

void FilterByTextDlg::search(const QString& text)
{
    // Ends a running walk first, so that its override cursor is restored before a new one is set.
    stopSearch();
    listResults->clear();
    if (!m_stations || text.size() < kMinimumLetters)
        return;
    // Cleared before the walk starts, as a set flag makes the first slice stop at once.
    m_textChanged = false;
    listResults->addItem(tr("Searching..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_searching = true;
    m_searchText = text;
    m_next = 0;
    m_matches = 0;
    m_sliceTimer.start();
}

// A text typed meanwhile ends the walk; the next tick searches it.
void FilterByTextDlg::slot_searchSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (m_searching && m_next < m_stations->size() && !m_textChanged) {
        const QString& name = m_stations->at(m_next++)->stationName();
        if (name.contains(m_searchText, Qt::CaseInsensitive)) {
            // The first match removes the "Searching..." row.
            if (m_matches++ == 0)
                listResults->clear();
            listResults->addItem(name);
        }
        // Checked after a name is handled, so even a slow slice moves on by at least one.
        if (slice.elapsed() >= kSliceMs) {
            m_sliceTimer.start();
            return;
        }
    }
    if (m_searching && !m_textChanged && m_matches == 0)
        listResults->clear();
    stopSearch();
}

void FilterByTextDlg::stopSearch()
{
    m_sliceTimer.stop();
    // Qt stacks override cursors, so restoring must happen just once for each one set; m_searching
    // keeps the pair matched.
    if (!m_searching)
        return;
    m_searching = false;
    QApplication::restoreOverrideCursor();
}
