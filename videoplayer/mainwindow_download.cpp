// Saving the playing video: its formats, the format dialog, the download
// page and its state in the status row, and the conversion page for MP3.

#include "videoplayer/mainwindow.h"

#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "ui_mainwindow.h"
#include "videoplayer/videodownloadpanel.h"
#include "videoplayer/videoformatdlg.h"
#include "videoplayer/videohtmlinfo.h"

#include <QUrl>

#include <algorithm>

namespace {

// Carries the playing video from its list of formats to a saved file, or to a web page for
// conversion. The answer with the formats switches the Download action; triggering it runs the
// dialog, and a chosen format is joined with the video's play list entry and handed to the panel
// in m_downloads. The panel's signals come back here to drive the status label and the stop
// button. addDownloadPage creates the panel, so it must run before the slots that use it.
const QString kOpenFolderLink = QStringLiteral("open_folder");
const QString kConversionPage = QStringLiteral("/velmora/video2mp3.php?url=");

} // namespace

void MainWindow::addDownloadPage()
{
    m_downloads = new VideoDownloadPanel(ui->stackedWidget);
    ui->stackedWidget->addWidget(m_downloads);
    connect(m_downloads, &VideoDownloadPanel::signal_downloadStarted, this, &MainWindow::slot_downloadStarted);
    connect(m_downloads, &VideoDownloadPanel::signal_downloadProgress, this, &MainWindow::slot_downloadProgress);
    connect(m_downloads, &VideoDownloadPanel::signal_downloadFinished, this, &MainWindow::slot_downloadFinished);
    connect(m_downloads, &VideoDownloadPanel::signal_playFile, this,
            [this](const QString& information) { sendCommand(Sent::PlayFile, information); });
}

// Download is on once the playing video's formats are known.
void MainWindow::setUpDownloads()
{
    m_htmlInfo->setSiteUrl(m_settings.videoSiteUrl());
    connect(m_htmlInfo.get(), &VideoHtmlInfo::signal_Ready, this, &MainWindow::slot_videoHtmlInfoReady);
    ui->actionDownload->setText(tr("Download"));
    ui->actionDownload->setEnabled(false);
    // With external links on, QLabel would open the link itself and not emit linkActivated, and
    // slot_statusLinkActivated would not run.
    ui->lblStatus->setOpenExternalLinks(false);
    connect(ui->lblStatus, &QLabel::linkActivated, this, &MainWindow::slot_statusLinkActivated);
}

// The video's address travels as a value inside another query, so its own '?' and '=' are
// percent-encoded: watch?v=abc&t=5 is cut at the '&' and arrives as url=watch%3Fv%3Dabc.
QString MainWindow::conversionPageUrl(const QString& host, const QString& videoPageUrl)
{
    const int ampersand = videoPageUrl.indexOf(QLatin1Char('&'));
    if (ampersand < 0)
        return QString();
    return host + kConversionPage + QString::fromLatin1(QUrl::toPercentEncoding(videoPageUrl.left(ampersand)));
}

void MainWindow::slot_videoHtmlInfoReady()
{
    ui->actionDownload->setEnabled(m_htmlInfo->hasDownloadableFormats());
}

// A disabled action still runs when triggered in code (Ctrl and Copy):
// nothing is downloaded before the formats are known.
void MainWindow::on_actionDownload_triggered()
{
    if (!ui->actionDownload->isEnabled())
        return;
    if (m_videoId.isEmpty()) {
        QT_EXT::showInformation(tr("No valid URL found"));
        return;
    }
    // While a download runs, the action leads to its page instead of offering the formats for a
    // second one.
    if (m_downloads->isBusy()) {
        ui->stackedWidget->setCurrentWidget(m_downloads);
        return;
    }
    VideoFormatDlg dialog(this);
    dialog.fill(m_htmlInfo->formats());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const VideoFormatPtr format = dialog.selectedFormat();
    // An accepted dialog without a format leads to the conversion page; nothing goes to the panel
    // then.
    if (!format) {
        const QString url = conversionPageUrl(m_settings.conversionUrl(), m_videoPageUrl);
        if (!url.isEmpty())
            QT_EXT::openUrl(url);
        return;
    }
    downloadVideo(*format);
}

void MainWindow::downloadVideo(const VideoFormat& format)
{
    // slot_videoChanged sets m_videoId and appends the entry with that id in the same call, so the
    // title and thumbnail taken here belong to the playing video.
    const auto entry = std::find_if(m_playList.cbegin(), m_playList.cend(),
                                    [this](const QSharedPointer<VideoEntry>& played) { return played->id == m_videoId; });
    if (entry == m_playList.cend())
        return;
    VideoDownloadItem item;
    item.videoId = (*entry)->id;
    item.title = (*entry)->title;
    item.thumbnail = (*entry)->thumbnail;
    item.folder = m_videoFolder;
    item.format.extension = format.extension;
    item.format.url = format.url;
    m_downloads->download(item);
}

void MainWindow::on_btStop_clicked()
{
    m_downloads->stop();
}

void MainWindow::slot_downloadStarted()
{
    ui->btStop->show();
}

// Progress and error texts carry the server's words: plain text. Only the
// folder link of a finished download is markup.
void MainWindow::slot_downloadProgress(const QString& text)
{
    ui->lblStatus->setTextFormat(Qt::PlainText);
    ui->lblStatus->setText(text);
}

void MainWindow::slot_downloadFinished(bool error)
{
    ui->actionDownload->setText(tr("Download"));
    ui->btStop->hide();
    // After a failure the label is left alone, so the last text from slot_downloadProgress stays
    // readable.
    if (error)
        return;
    ui->lblStatus->setTextFormat(Qt::RichText);
    ui->lblStatus->setText(QStringLiteral("<a href=\"local://%1\">%2</a>").arg(kOpenFolderLink, tr("Finished")));
    ui->lblStatus->setToolTip(tr("Click to open folder"));
}

void MainWindow::slot_statusLinkActivated(const QString& link)
{
    if (link.contains(kOpenFolderLink))
        QT_EXT::openLocalFile(VideoDownloadPanel::folderFor(m_videoFolder));
}
