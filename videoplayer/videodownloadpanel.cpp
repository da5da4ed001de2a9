/*
 * Downloads one video at a time into a part file and renames it when complete. download() settles
 * the path with the user, start() hands the address to the HTTP client, and the client's signals
 * drive the rest: slot_Started() and slot_readProgress() show the progress, slot_Finished() keeps
 * or drops the result. m_requestId is both the busy mark and the key that ties a finish report to
 * the running download. becomeIdle() resets it, while m_row points to the running download's list
 * row only.
 */
#include "videoplayer/videodownloadpanel.h"

#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/timetexts.h"
#include "qtextlib/urlhelpers.h"
#include "ui_videodownloadpanel.h"
#include "videoplayer/inputdlg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

const int kMaxRenameAttempts = 9;
// Smaller totals are no video, only an answer of the site.
const qint64 kMinProgressTotal = 1024;
const QString kPartSuffix = QStringLiteral(".part");

// Dots and blanks alone make no file name.
bool isUsableName(const QString& name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char('.') && !c.isSpace())
            return true;
    }
    return false;
}

} // namespace

VideoDownloadPanel::VideoDownloadPanel(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::VideoDownloadPanel>())
{
    ui->setupUi(this);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &VideoDownloadPanel::slot_Finished);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Started, this, &VideoDownloadPanel::slot_Started);
    connect(&m_http, &QT_EXT::QHttpExt::sig_ReadProgress, this, &VideoDownloadPanel::slot_readProgress);
    ui->lblStatus->clear();
    ui->btDownload->setText(tr("Stop"));
    // Enabled only while a download runs, from slot_Started() to becomeIdle().
    ui->btDownload->setEnabled(false);
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();
}

VideoDownloadPanel::~VideoDownloadPanel() = default;

QString VideoDownloadPanel::folderFor(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString VideoDownloadPanel::partPath(const QString& path)
{
    return path + kPartSuffix;
}

QString VideoDownloadPanel::proposedPath(const VideoDownloadItem& item)
{
    QString name = item.title;
    QT_EXT::makeValidFileName(name);
    if (!isUsableName(name)) {
        // The date's text has colons in its time, so the substitute name is made valid as well.
        name = QDateTime::currentDateTime().toString() + QLatin1Char('_') + item.videoId;
        QT_EXT::makeValidFileName(name);
    }
    // Cut before the extension is added, so a long title cannot lose it. The limit is in UTF-8
    // bytes, so titles in other scripts keep fewer characters.
    name = QT_EXT::leftUtf8(name, kMaxNameBytes);
    return QDir(folderFor(item.folder)).filePath(name + item.format.extension);
}

void VideoDownloadPanel::download(const VideoDownloadItem& item)
{
    if (isBusy())
        return;
    m_item = item;
    const QString path = confirmedPath(proposedPath(item));
    if (!path.isEmpty())
        start(path);
}

// A taken name gets "_1", then "_2" after that, and so on; the user has the
// last word on the path, and a path edited to a taken one is asked about.
QString VideoDownloadPanel::confirmedPath(const QString& proposal)
{
    QString path = proposal;
    if (QFileInfo::exists(path)) {
        if (QT_EXT::askYesNo(tr("File already exists. Continue?"), nullptr, this) != QMessageBox::Yes)
            return QString();
        // "clip.mp4" becomes "clip.mp4_1", then "clip.mp4_1_2". The path is filled in last, so a
        // "%1" in a title stays as it is. If the ninth name is taken too, the loop ends and the
        // overwrite question below decides.
        for (int attempt = 1; attempt <= kMaxRenameAttempts && QFileInfo::exists(path); ++attempt)
            path = QStringLiteral("%2_%1").arg(attempt).arg(path);
    }
    InputDlg dialog(this, path);
    if (dialog.exec() != QDialog::Accepted || dialog.text().isEmpty())
        return QString();
    path = QDir::fromNativeSeparators(dialog.text());
    if (QFileInfo::exists(path) && !QT_EXT::QHttpExt::confirmOverwrite(path))
        return QString();
    return path;
}

// The client's own boxes stay off: a stop is no error to show, and the
// status row reports what went wrong.
void VideoDownloadPanel::start(const QString& path)
{
    if (!QT_EXT::isWebAddress(m_item.format.url)) {
        emit signal_downloadProgress(tr("Not a web address: %1").arg(m_item.format.url));
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_path = path;
    const int id = m_http.download(m_item.format.url, partPath(path), false, true, 0);
    // No request was begun: there is no row yet and the panel stays idle.
    if (id == 0) {
        ui->btDownload->setEnabled(false);
        emit signal_downloadProgress(m_http.lastError());
        return;
    }
    // From here isBusy() holds, and further downloads are ignored until becomeIdle().
    m_requestId = id;
    addRow(path);
}

void VideoDownloadPanel::addRow(const QString& path)
{
    m_row = new QListWidgetItem(QFileInfo(path).fileName(), ui->lwFiles);
    m_row->setToolTip(QT_EXT::plainToolTip(path));
    // A copy, as m_item is overwritten by the next download while this row stays in the list.
    m_records.insert(m_row, QSharedPointer<VideoDownloadItem>::create(m_item));
}

void VideoDownloadPanel::dropRow()
{
    // The row's address is the key, so the record goes before the row does; a later row could get
    // the same address. Deleting the item also takes it out of the list.
    m_records.remove(m_row);
    delete m_row;
    m_row = nullptr;
}

void VideoDownloadPanel::stop()
{
    if (!isBusy())
        return;
    if (QT_EXT::askYesNoCancel(tr("%1?").arg(tr("Stop current download")), nullptr, this) != QMessageBox::Yes)
        return;
    // Kept apart, because a slot called during the abort may start another download and replace
    // m_item.
    const QString videoId = m_item.videoId;
    // The abort reports the end at once, with an error, which removes the part file.
    m_stopping = true;
    // Meanwhile m_stopping makes slot_Finished() report a stop instead of the client's error text.
    m_http.abortAll();
    m_stopping = false;
    // Still busy means no finish report came for this request, so its part file and row are
    // cleared here.
    if (isBusy()) {
        QFile::remove(partPath(m_path));
        dropRow();
        becomeIdle(tr("Download stopped"));
    }
    emit signal_downloadStopped(videoId);
}

void VideoDownloadPanel::on_btDownload_clicked()
{
    stop();
}

void VideoDownloadPanel::slot_Started(const QT_EXT::QHttpExt::httpInfo*)
{
    // Otherwise a first text equal to the last one of the former download would not be shown.
    m_progressText.clear();
    ui->btDownload->setEnabled(true);
    ui->progressBar->show();
    ui->lblStatus->setText(tr("Connecting") + QStringLiteral("..."));
    emit signal_downloadStarted();
}

// Only a new text is shown: progress comes many times a second.
void VideoDownloadPanel::slot_readProgress(qint64 received, qint64 total)
{
    // A negative total means the size is unknown and passes; a total from 0 to 1024 is dropped,
    // and 1025 passes.
    if (received <= 0 || (total >= 0 && total <= kMinProgressTotal))
        return;
    QString text = QT_EXT::sizeText(quint64(received));
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (total > 0)
        text += QLatin1Char('/') + QT_EXT::sizeText(quint64(total));
    if (text == m_progressText)
        return;
    m_progressText = text;
    // The bar counts kilobytes: its range is an int.
    if (total > 0)
        ui->progressBar->setMaximum(int(total / 1024));
    // A 3 GiB stream ends at 3145728 here, while its count in bytes would overflow an int.
    ui->progressBar->setValue(int(received / 1024));
    showProgress(text);
}

void VideoDownloadPanel::showProgress(const QString& text)
{
    ui->lblStatus->setText(text);
    emit signal_downloadProgress(text);
}

void VideoDownloadPanel::slot_Finished(const QT_EXT::QHttpExt::httpInfo* record)
{
    // Reports of other requests, or of one already given up, must not touch the current row.
    if (!record || record->id != m_requestId)
        return;
    bool error = record->error;
    QString errorText = m_stopping ? tr("Download stopped") : record->errorText;
    // The file is renamed only after a clean end. If that fails, the download counts as failed, so
    // no row stays for a file that is not there.
    if (!error && !keepDownload()) {
        error = true;
        errorText = tr("Unable to save file.") + QLatin1Char(' ') + m_path;
    }
    if (error) {
        dropRow();
        becomeIdle(errorText);
        emit signal_downloadProgress(errorText);
    } else {
        // The row and its record stay in the list; only the pointer is let go, so a later failure
        // cannot remove a finished download.
        m_row = nullptr;
        becomeIdle(tr("Download finished"));
    }
    // Sent once the panel is idle, so a slot may start the next download right away.
    emit signal_downloadFinished(error);
}

// The part file takes the name; a file the user agreed to replace goes first.
bool VideoDownloadPanel::keepDownload()
{
    // QFile::rename() does not replace an existing file.
    if (QFileInfo::exists(m_path))
        QFile::remove(m_path);
    if (QFile::rename(partPath(m_path), m_path))
        return true;
    QFile::remove(partPath(m_path));
    return false;
}

void VideoDownloadPanel::becomeIdle(const QString& status)
{
    m_requestId = 0;
    ui->btDownload->setEnabled(false);
    ui->progressBar->reset();
    ui->progressBar->hide();
    ui->lblStatus->setText(status);
}

void VideoDownloadPanel::on_lwFiles_doubleClicked(const QModelIndex&)
{
    QListWidgetItem* row = ui->lwFiles->currentItem();
    const QSharedPointer<VideoDownloadItem> record = m_records.value(row);
    // No current row, or one without a record, gives a null pointer here.
    if (!record)
        return;
    const QString path = row->toolTip();
    // With Ctrl held the file is announced for playing through the signal; otherwise it is opened
    // locally.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        const QVariantMap information{{QStringLiteral("title"), record->title},
                                      {QStringLiteral("url"), path},
                                      {QStringLiteral("thumbnail"), record->thumbnail}};
        emit signal_playFile(QT_EXT::serializeJson(information));
        return;
    }
    QT_EXT::openLocalFile(path);
}
