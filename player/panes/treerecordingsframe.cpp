/*
 * Puts an audio and a video list in a stack below a row of three buttons. The Audio and Video
 * buttons only switch the page; slot_swCurrentChanged follows the switch and sets the bold font
 * and the focus. Convert and Delete are shared by both lists, so their slots act on currentList(),
 * the page now showing. Files for the playlist go through recordingTracks to MusicWindow, while
 * clean-up goes to a dialog or to ProgramTasks.
 */
#include "player/panes/treerecordingsframe.h"

#include "player/music/musicwindow.h"
#include "player/music/programtasks.h"
#include "player/panes/recordingsdlg.h"
#include "player/panes/treemusicrecordings.h"
#include "player/playback/saveaudiofiledlg.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const int kRecordingsTopHeight = 40;
const int kRecordingsButtonFont = 2;

} // namespace

TreeRecordingsFrame::TreeRecordingsFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
{
    AppSettings::instance().GetFont(m_buttonFont, kRecordingsButtonFont);
    m_currentFont = m_buttonFont;
    m_currentFont.setBold(true);
    m_topBar = new QFrame(this);
    // The layout installs itself on m_topBar through its parent argument; addButton gets it back
    // with layout().
    new QGridLayout(m_topBar);
    m_pages = new QStackedWidget(this);
    setHeaderText(tr("Recordings"));

    m_audioButton = addButton(tr("Audio"), 0);
    m_videoButton = addButton(tr("Video"), 1);
    m_optionsButton = addButton(tr("Options"), 2);
    connect(m_audioButton, &QPushButton::clicked, this, &TreeRecordingsFrame::slot_buttonAudioClicked);
    connect(m_videoButton, &QPushButton::clicked, this, &TreeRecordingsFrame::slot_buttonVideoClicked);
    connect(m_optionsButton, &QPushButton::clicked, this, &TreeRecordingsFrame::slot_buttonOptions);

    // The order matters: slot_swCurrentChanged takes index 0 for audio and 1 for video.
    m_audioList = addList(QStringLiteral("TreeMusicRecordings_Audio"));
    m_videoList = addList(QStringLiteral("TreeMusicRecordings_Video"));
    // Connected after the lists are added: the first addWidget already made the audio page
    // current, and that change does not reach the slot.
    connect(m_pages, &QStackedWidget::currentChanged, this, &TreeRecordingsFrame::slot_swCurrentChanged);
    m_pages->setCurrentWidget(m_audioList);
    setCenterWidget(m_pages);
    setTopWidget(m_topBar, kRecordingsTopHeight);

    buildListActions();
    buildOptionsActions();
    // Called by hand because the audio page was current before the connection, so setCurrentWidget
    // above reported no change. Without this call neither button would start bold.
    slot_swCurrentChanged(m_pages->currentIndex());
}

QPushButton* TreeRecordingsFrame::addButton(const QString& text, int column)
{
    auto* button = new QPushButton(text, m_topBar);
    button->setFont(m_buttonFont);
    // The cast relies on the constructor having given m_topBar a grid layout before the first
    // button is added.
    static_cast<QGridLayout*>(m_topBar->layout())->addWidget(button, 0, column);
    return button;
}

TreeMusicRecordings* TreeRecordingsFrame::addList(const QString& name)
{
    auto* list = new TreeMusicRecordings(m_pages);
    list->setObjectName(name);
    list->initTree();
    m_pages->addWidget(list);
    return list;
}

QAction* TreeRecordingsFrame::addAction(const QString& text, void (TreeRecordingsFrame::*slot)())
{
    // The frame owns the action, so one object can serve both lists and lives as long as the pane.
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// A separator of its own for each place: a menu shows an action once,
// however often it is added. Adjacent separators show as one.
QAction* TreeRecordingsFrame::addSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    return separator;
}

void TreeRecordingsFrame::buildListActions()
{
    QAction* convert = addAction(tr("Convert"), &TreeRecordingsFrame::slot_Convert);
    QAction* toPlaylist = addAction(tr("Add to playlist"), &TreeRecordingsFrame::slot_addToPlaylist);
    QAction* remove = addAction(tr("Delete"), &TreeRecordingsFrame::slot_Delete);
    // The same convert and remove objects go into both lists; this works because their slots look
    // up the current list when triggered.
    for (QAction* action : {convert, addSeparator(), addSeparator(), toPlaylist, addSeparator(), remove})
        m_audioList->addHiddenAction(action);
    for (QAction* action : {convert, addSeparator(), addSeparator(), remove})
        m_videoList->addHiddenAction(action);
}

// Fixed here: a later change of the clean-up days shows in a new pane.
void TreeRecordingsFrame::buildOptionsActions()
{
    QAction* cleanUp = addAction(tr("Clean up") + QStringLiteral("..."), &TreeRecordingsFrame::slot_deleteOlderThan);
    cleanUp->setStatusTip(tr("Delete recordings older than a set number of days"));
    m_optionsActions.append(cleanUp);
    // With zero or negative days the menu keeps the "Clean up..." entry alone, without a
    // separator.
    if (AppSettings::instance().GetCleanUpOldRecordingsDays() <= 0)
        return;
    QAction* now = addAction(tr("Delete older than now"), &TreeRecordingsFrame::slot_deleteOlderThanNow);
    now->setStatusTip(tr("Delete recordings older than the number of days as defined in the settings"));
    m_optionsActions << addSeparator() << now;
}

TreeMusicRecordings* TreeRecordingsFrame::currentList() const
{
    // Both pages added by the constructor are TreeMusicRecordings, so the cast finds a list
    // whichever one is showing. slot_Convert and slot_Delete use the result without a test and
    // depend on this.
    return qobject_cast<TreeMusicRecordings*>(m_pages->currentWidget());
}

void TreeRecordingsFrame::initPane()
{
    m_audioList->initTree();
    m_audioList->setFocus();
    m_videoList->initTree();
}

// Loads both lists whichever page is showing, so switching pages needs no loading.
void TreeRecordingsFrame::refresh()
{
    m_audioList->loadAudioRecordings();
    m_videoList->loadVideoRecordings();
    setLoaded();
}

// Reports that there is no next file, with both outputs emptied so that no old value remains in
// them.
bool TreeRecordingsFrame::nextFileToPlay(QString& path, QString& title) const
{
    qCDebug(lcPanes) << "TreeRecordingsFrame::nextFileToPlay";
    path.clear();
    title.clear();
    return false;
}

void TreeRecordingsFrame::streamStopped(const QString& filePath)
{
    qCDebug(lcPanes) << "TreeRecordingsFrame::streamStopped" << filePath;
}

// The pane's files play from the list itself, never by the play command.
void TreeRecordingsFrame::playSelected()
{
    qCDebug(lcPanes) << "TreeRecordingsFrame::playSelected";
}

// Without the extension: "A - B.mp3" kept as it is would become the song
// "B.mp3" of a saved playlist.
BASS::TrackInfoList TreeRecordingsFrame::recordingTracks(const QStringList& files)
{
    BASS::TrackInfoList tracks;
    for (const QString& path : files) {
        const QFileInfo file(path);
        QSharedPointer<BASS::TrackInfo> track(new BASS::TrackInfo);
        // completeBaseName() drops only the last suffix: "A - B.live.mp3" becomes "A - B.live".
        track->SetArtistTitle(file.completeBaseName(), false);
        // An absolute path keeps the track independent of the working directory.
        track->SetFile(file.absoluteFilePath());
        tracks.append(track);
    }
    return tracks;
}

void TreeRecordingsFrame::slot_buttonAudioClicked()
{
    // If this page is already current, the stack emits no currentChanged and slot_swCurrentChanged
    // does not run.
    m_pages->setCurrentWidget(m_audioList);
}

void TreeRecordingsFrame::slot_buttonVideoClicked()
{
    m_pages->setCurrentWidget(m_videoList);
}

void TreeRecordingsFrame::slot_swCurrentChanged(int index)
{
    // The stack reports -1 when it has no page left; the fonts then stay as they are.
    if (index == 0 || index == 1) {
        m_audioButton->setFont(index == 0 ? m_currentFont : m_buttonFont);
        m_videoButton->setFont(index == 1 ? m_currentFont : m_buttonFont);
    }
    if (QWidget* page = m_pages->currentWidget())
        page->setFocus();
}

void TreeRecordingsFrame::slot_buttonOptions()
{
    // The menu lives for this call only. It does not own the actions, which belong to the frame
    // and are used again the next time.
    QMenu menu(this);
    menu.addActions(m_optionsActions);
    // The button's geometry is relative to m_topBar, so its bottom-left corner is mapped first to
    // this frame and then to the screen; the menu opens just below the button.
    menu.exec(mapToGlobal(m_topBar->mapTo(this, m_optionsButton->geometry().bottomLeft())));
}

void TreeRecordingsFrame::slot_Convert()
{
    QStringList files;
    currentList()->selectedFiles(files);
    // With nothing selected the dialog does not open.
    if (files.isEmpty())
        return;
    SaveAudioFileDlg dialog(this);
    dialog.addFiles(files);
    dialog.exec();
}

void TreeRecordingsFrame::slot_Delete()
{
    currentList()->deleteSelected();
}

// Also with nothing selected: the window then shows the Playlist pane.
void TreeRecordingsFrame::slot_addToPlaylist()
{
    TreeMusicRecordings* list = currentList();
    MusicWindow* window = MusicWindow::instance();
    if (!list || !window)
        return;
    QStringList files;
    list->selectedFiles(files);
    window->addToPlaylist(recordingTracks(files), false, false);
}

void TreeRecordingsFrame::slot_deleteOlderThan()
{
    RecordingsDlg dialog(this);
    dialog.exec();
}

void TreeRecordingsFrame::slot_deleteOlderThanNow()
{
    // Does nothing while there is no ProgramTasks instance.
    if (ProgramTasks* window = ProgramTasks::instance())
        window->startCleanUp(true);
}

void TreeRecordingsFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    // Passes the focus on to the visible list, so that keys reach its rows and not the frame.
    if (QWidget* page = m_pages->currentWidget())
        page->setFocus();
}
