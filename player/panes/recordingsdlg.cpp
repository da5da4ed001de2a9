/*
 * Builds a dialog whose two menus start searches in the file list and whose buttons act on that
 * list or on the preview player. Each menu action carries a number as its data, weeks or
 * kilobytes, which the slots turn into a cut-off date or a byte limit. Searching, checking and
 * deleting are left to the list; the recordings folder is read from the settings at each search.
 * The Play button follows the player: playFile and stopPlaying set it directly, and slot_bassEvent
 * sets it when a file stops or ends by itself.
 */
#include "player/panes/recordingsdlg.h"

#include "bassqt/basscpp.h"
#include "player/panes/treerecordingfiles.h"
#include "player/storage/appsettings.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QToolButton>

namespace {

const int kDaysPerWeek = 7;
const int kBytesPerKilobyte = 1024;

const QString kPlayIcon = QStringLiteral(":/Saffrel/Resources/play.png");
const QString kStopIcon = QStringLiteral(":/Saffrel/Resources/stop.png");

// InstantPopup makes a click open the menu at once, so these buttons need no clicked handler. The
// menu itself is attached later, in buildMenus.
QToolButton* menuButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setMinimumSize(0, 24);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

} // namespace

RecordingsDlg::RecordingsDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    // Comes first: the widget pointers are null until buildForm has made the widgets, and the
    // connections below need them.
    buildForm();
    setWindowTitle(tr("Recordings"));
    connect(btDelete, &QPushButton::clicked, this, &RecordingsDlg::slot_Delete);
    connect(btClose, &QPushButton::clicked, this, &RecordingsDlg::accept);
    connect(btCheckAll, &QPushButton::clicked, this, &RecordingsDlg::slot_CheckAll);
    connect(btPlay, &QPushButton::clicked, this, &RecordingsDlg::slot_Play);
    connect(twFiles, &TreeRecordingFiles::signal_fileActivated, this, &RecordingsDlg::slot_fileActivated);
    connect(&previewStream, &BASS::BassQt::sig_bassEvent, this, &RecordingsDlg::slot_bassEvent);
    lblStatus->clear();
    twFiles->initTree();
    btPlay->setIcon(QIcon(kPlayIcon));
    btDelete->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/failed.ico")));
    buildMenus();
}

RecordingsDlg::~RecordingsDlg()
{
    // The player and the child widgets still exist while this body runs, so stopPlaying can stop
    // the channel and set the button's text.
    stopPlaying();
}

void RecordingsDlg::buildForm()
{
    setObjectName(QStringLiteral("RecordingsDlg"));
    resize(631, 449);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    btSearchByDate = menuButton(tr("Search by date"), QStringLiteral("btSearchByDate"), this);
    btFindSmallFiles = menuButton(tr("Search by size"), QStringLiteral("btFindSmallFiles"), this);
    btCheckAll = QT_EXT::namedButton(tr("Check/Uncheck all"), QStringLiteral("btCheckAll"), this);
    twFiles = new TreeRecordingFiles(this);
    twFiles->setObjectName(QStringLiteral("twFiles"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btClose = QT_EXT::namedButton(tr("Close"), QStringLiteral("btClose"), this);
    btPlay = QT_EXT::namedButton(tr("Play"), QStringLiteral("btPlay"), this);
    btDelete = QT_EXT::namedButton(tr("Delete Files"), QStringLiteral("btDelete"), this);
    grid->addWidget(btSearchByDate, 0, 0, 1, 1);
    grid->addWidget(btFindSmallFiles, 0, 1, 1, 2);
    grid->addWidget(btCheckAll, 0, 5, 1, 1);
    // Spans columns 0 to 5, so the list is as wide as the button rows above and below it, whose
    // last buttons sit in column 5.
    grid->addWidget(twFiles, 1, 0, 1, 6);
    grid->addWidget(lblStatus, 2, 0, 1, 4);
    grid->addWidget(btClose, 3, 0, 1, 1);
    grid->addWidget(btPlay, 3, 4, 1, 1);
    grid->addWidget(btDelete, 3, 5, 1, 1);
    setTabOrder(btSearchByDate, btFindSmallFiles);
    setTabOrder(btFindSmallFiles, btCheckAll);
    setTabOrder(btCheckAll, twFiles);
    setTabOrder(twFiles, btClose);
    setTabOrder(btClose, btPlay);
    setTabOrder(btPlay, btDelete);
}

void RecordingsDlg::buildMenus()
{
    // A tool button does not take ownership of its menu, so the dialog is the parent that deletes
    // it. The same holds for the size menu.
    auto* dateMenu = new QMenu(this);
    for (int weeks = 1; weeks <= 4; ++weeks) {
        const QString text = QStringLiteral("%1 %2 %3 %4")
                                 .arg(tr("Older than"))
                                 .arg(weeks)
                                 .arg(weeks == 1 ? tr("week") : tr("weeks"), QString());
        // The number of weeks travels with the action, and slot_searchByDate reads it back from
        // there; the translated text is never parsed.
        dateMenu->addAction(text)->setData(weeks);
    }
    btSearchByDate->setMenu(dateMenu);
    connect(dateMenu, &QMenu::triggered, this, &RecordingsDlg::slot_searchByDate);

    auto* sizeMenu = new QMenu(this);
    // Label and limit in kilobytes. The slot multiplies by 1024, so "500k" searches below 500 *
    // 1024 = 512000 bytes and "1Mb" below 1024000.
    const QPair<const char*, int> limits[] = {{"1Mb", 1000}, {"500k", 500}, {"250k", 250}};
    for (const auto& limit : limits) {
        const QString text = QStringLiteral("%1 %2").arg(tr("Less than"), QLatin1String(limit.first));
        sizeMenu->addAction(text)->setData(limit.second);
    }
    btFindSmallFiles->setMenu(sizeMenu);
    connect(sizeMenu, &QMenu::triggered, this, &RecordingsDlg::slot_findSmallFiles);
}

// While a search runs, every entry only stops it.
void RecordingsDlg::slot_searchByDate(QAction* action)
{
    if (twFiles->isSearching()) {
        twFiles->cancelSearch();
        return;
    }
    // The third entry gives 7 * 3 = 21 days. An action without a number reads as 0 and starts no
    // search.
    const int days = kDaysPerWeek * action->data().toInt();
    if (days == 0)
        return;
    // Counts back from today: on 22 March, 21 days give 1 March as the cut-off.
    const QDate cutOff = QDate::currentDate().addDays(-days);
    twFiles->listFilesByDate(AppSettings::instance().GetMusicRecordingsFolder(), cutOff);
}

void RecordingsDlg::slot_findSmallFiles(QAction* action)
{
    if (twFiles->isSearching()) {
        twFiles->cancelSearch();
        return;
    }
    // Widened before the multiplication, so the product is worked out in 64 bits and large limits
    // cannot overflow an int.
    const qint64 limit = qint64(action->data().toInt()) * kBytesPerKilobyte;
    if (limit == 0)
        return;
    twFiles->listSmallFiles(AppSettings::instance().GetMusicRecordingsFolder(), limit);
}

void RecordingsDlg::slot_Delete()
{
    twFiles->deleteChecked();
}

void RecordingsDlg::slot_CheckAll()
{
    twFiles->toggleChecks();
}

// The player keeps the channel of a file that has ended until it is
// stopped, so a click after the end stops it and the next one plays; a
// file still fading out after a stop counts as stopped.
void RecordingsDlg::slot_Play()
{
    if (previewStream.GetHChannel() == 0 || previewStream.IsStopping())
        playFile(twFiles->currentFilePath());
    else
        stopPlaying();
}

// Goes straight to playFile, without the play-or-stop choice of slot_Play: activating a row while
// something plays asks for that row's file instead of stopping.
void RecordingsDlg::slot_fileActivated(const QString& path)
{
    playFile(path);
}

void RecordingsDlg::slot_bassEvent(BASS::BassQt*, uint code, uint)
{
    // Both codes mean that nothing is playing any more; other events leave the button alone. The
    // channel is not touched here, so slot_Play may still find one afterwards.
    if (code == BASS::WM_BASS_STOPPED || code == BASS::WM_BASS_FINISHED)
        showPlayButton(false);
}

void RecordingsDlg::playFile(const QString& path)
{
    // With no file to play, the player and the button stay as they are.
    if (path.isEmpty())
        return;
    previewStream.ConnectFile(QDir::toNativeSeparators(path), 0, true);
    // Whether the file could be connected is read from the channel. Without one, the button keeps
    // its present text, so it does not offer to stop something that never started.
    if (previewStream.GetHChannel() != 0)
        showPlayButton(true);
}

void RecordingsDlg::stopPlaying()
{
    // Makes the call harmless when nothing was played, as the destructor calls it in every case.
    if (previewStream.GetHChannel() == 0)
        return;
    previewStream.StopDefault();
    // Set at once rather than on the player's event; should that event follow, slot_bassEvent only
    // sets the same text again.
    showPlayButton(false);
}

void RecordingsDlg::showPlayButton(bool playing)
{
    btPlay->setText(playing ? tr("Stop") : tr("Play"));
    btPlay->setIcon(QIcon(playing ? kStopIcon : kPlayIcon));
}
