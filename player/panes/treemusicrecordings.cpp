/*
 * Shows a recordings folder through a QFileSystemModel and plays, opens, copies or deletes what is
 * selected in it. Both load methods go through setRootFolder, which replaces the model, so no
 * index or selection outlives a load. The actions start from the view's selected indexes, turn
 * them into paths through the model and work on the paths from there. The model is null until the
 * first load, which is why the entry points check it first.
 */
#include "player/panes/treemusicrecordings.h"

#include "player/music/openstreams.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSet>

namespace {

// FLAC too: the program records it.
QStringList audioRecordingFilters()
{
    return {QStringLiteral("*.mp3"), QStringLiteral("*.wma"), QStringLiteral("*.ogg"), QStringLiteral("*.aac"),
            QStringLiteral("*.flac")};
}

QStringList videoRecordingFilters()
{
    return audioRecordingFilters() << QStringLiteral("*.mp4") << QStringLiteral("*.wmv");
}

} // namespace

TreeMusicRecordings::TreeMusicRecordings(QWidget* parent)
    : QT_EXT::TreeViewBase(parent)
{
    setIndentation(12);
    setSortingEnabled(true);
    // Covers activation by keyboard. A double click reaches the same slot through
    // mouseDoubleClickEvent, which does not call the base class, so one double click does not open
    // a file twice.
    connect(this, &QAbstractItemView::activated, this, &TreeMusicRecordings::slot_DoubleClicked);
}

void TreeMusicRecordings::initTree()
{
    QT_EXT::TreeViewBase::initTree();
    // Set after the base set-up, so that several rows can be selected whatever mode the base
    // chose.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// The folder itself is no row: its content is.
void TreeMusicRecordings::setRootFolder(const QString& path, const QStringList& nameFilters)
{
    BusyCursor busy;
    // Both old objects are remembered before setModel, which gives the view a new selection model;
    // afterwards selectionModel() would no longer return the old one. On the first load the
    // previous model is null, and deleting null does nothing.
    QFileSystemModel* previous = m_model;
    QItemSelectionModel* previousSelection = selectionModel();
    m_model = new QFileSystemModel(this);
    m_model->setRootPath(path);
    m_model->setNameFilters(nameFilters);
    // Files that match no filter are hidden; by default the model would show them greyed out. The
    // filters apply to files, so subfolders stay visible.
    m_model->setNameFilterDisables(false);
    m_model->setReadOnly(false);
    setModel(m_model);
    setRootIndex(m_model->index(path));
    // The view keeps the selection model of a replaced model.
    delete previousSelection;
    // Deleted only now that the view has moved to the new model.
    delete previous;
    setColumnWidth(0, width() / 2);
    // The last of QFileSystemModel's four columns, index 3, is the modification date, so
    // descending order puts the newest first.
    sortByColumn(m_model->columnCount() - 1, Qt::DescendingOrder);
}

void TreeMusicRecordings::loadAudioRecordings()
{
    setRootFolder(AppSettings::instance().GetMusicRecordingsFolder(), audioRecordingFilters());
}

void TreeMusicRecordings::loadVideoRecordings()
{
    setRootFolder(AppSettings::instance().GetVideoRecordingsFolder(), videoRecordingFilters());
}

void TreeMusicRecordings::selectedFiles(QStringList& files) const
{
    if (!m_model)
        return;
    // A selected row yields one index per column, so a file with four visible columns turns up
    // four times; the set lets its path through once.
    QSet<QString> seen;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        const QString path = m_model->filePath(index);
        if (m_model->isDir(index) || seen.contains(path))
            continue;
        seen.insert(path);
        files.append(path);
    }
}

void TreeMusicRecordings::deleteSelected()
{
    if (!m_model)
        return;
    // All paths are collected before the first deletion, because deleting files changes the model
    // and with it the selection. A file inside a folder that was deleted earlier in the same run
    // no longer exists by its turn, and deleteFile returns false for it.
    QStringList paths;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        const QString path = m_model->filePath(index);
        if (index.isValid() && !paths.contains(path))
            paths.append(path);
    }
    for (const QString& path : qAsConst(paths))
        deleteFile(QDir::toNativeSeparators(path), true);
}

// The desktop asks nothing before it deletes for good, so the list does.
bool TreeMusicRecordings::deleteFile(const QString& path, bool toRecycleBin)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Shift is read at the moment of the call, so holding it turns even a trash request into a
    // permanent deletion with a question.
    if (toRecycleBin && !(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        return QFile::moveToTrash(path);
    const QString question = tr("Delete %1 for good?").arg(info.fileName());
    if (QT_EXT::askYesNo(question) != QMessageBox::Yes)
        return false;
    // A folder goes with everything in it; QFile::remove handles only files.
    return info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

// Needs a model: showContextMenu checks for one before it calls this. An empty string means that
// only files, or nothing, are selected.
QString TreeMusicRecordings::firstSelectedFolder() const
{
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (index.isValid() && m_model->isDir(index))
            return m_model->filePath(index);
    }
    return QString();
}

void TreeMusicRecordings::showContextMenu(const QPoint& globalPosition)
{
    if (!m_model)
        return;
    const QString folder = firstSelectedFolder();
    // One folder among the selected rows is enough for the folder menu, even if files are selected
    // too.
    if (folder.isEmpty()) {
        QT_EXT::TreeViewBase::showContextMenu(globalPosition);
        return;
    }
    QMenu menu(this);
    QAction* open = menu.addAction(tr("Open"), this, &TreeMusicRecordings::slot_Open);
    menu.addSeparator();
    QAction* copy = menu.addAction(tr("Copy Path"), this, &TreeMusicRecordings::slot_copyPath);
    // The slots take no path argument; they read it back from the triggering action through
    // senderPath, so it must be set before the menu runs.
    open->setData(folder);
    copy->setData(folder);
    menu.exec(globalPosition);
}

void TreeMusicRecordings::slot_DoubleClicked(const QModelIndex& index)
{
    if (!m_model || !index.isValid())
        return;
    const QString path = m_model->filePath(index);
    const bool isFolder = m_model->isDir(index);
    // Ctrl is handled first and always returns, so a Ctrl double click never reaches the player.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (!isFolder)
            QT_EXT::openLocalFile(path);
        return;
    }
    if (isFolder) {
        QT_EXT::openLocalFile(path);
        return;
    }
    if (OpenStreams* window = OpenStreams::instance())
        window->playRecordingFile(path);
}

void TreeMusicRecordings::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    if (!m_model)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Goes by the selection and not by the pointer: with several rows selected, the first selected
    // index is opened.
    if (!selected.isEmpty())
        slot_DoubleClicked(selected.first());
}

QString TreeMusicRecordings::senderPath() const
{
    // sender() is set only while a slot runs for a signal. Called directly, the slots get an empty
    // path and do nothing.
    const auto* action = qobject_cast<const QAction*>(sender());
    return action ? action->data().toString() : QString();
}

void TreeMusicRecordings::slot_Open()
{
    const QString path = senderPath();
    if (!path.isEmpty())
        QT_EXT::openLocalFile(path);
}

void TreeMusicRecordings::slot_copyPath()
{
    const QString path = senderPath();
    if (!path.isEmpty())
        QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}

void TreeMusicRecordings::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete)
        deleteSelected();
    // Delete is passed on as well, after the deletion, so the base class still sees every key.
    QT_EXT::TreeViewBase::keyPressEvent(event);
}
