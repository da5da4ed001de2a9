/*
 * Shows the formats of a video as list rows and turns the row the user confirms back into a
 * format. fill() has to run before the dialog is shown, since the rows and the map they are looked
 * up in both come from it.
 */
#include "videoplayer/videoformatdlg.h"

#include "qtextlib/messageboxes.h"
#include "ui_videoformatdlg.h"

#include <QAction>

VideoFormatDlg::VideoFormatDlg(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::VideoFormatDlg>())
{
    ui->setupUi(this);
    setWindowTitle(tr("Formats"));
    ui->lblHeading->setText(tr("Choose format:"));
}

VideoFormatDlg::~VideoFormatDlg() = default;

// A row refers to its format by itag: rows carry no pointers.
void VideoFormatDlg::fill(const VideoFormats& formats)
{
    ui->lwFormats->clear();
    m_formats = formats;
    if (formats.isEmpty())
        ui->lwFormats->addItem(tr("Nothing found"));
    for (const VideoFormatPtr& format : formats) {
        if (format->name.isEmpty())
            continue;
        auto* item = new QListWidgetItem(format->name, ui->lwFormats);
        item->setData(Qt::UserRole, format->itag);
        if (format->action)
            item->setToolTip(format->action->text());
    }
    ui->lwFormats->addItem(QStringLiteral("MP3"));
}

void VideoFormatDlg::on_btDownload_clicked()
{
    const QListWidgetItem* item = ui->lwFormats->currentItem();
    if (!item) {
        QT_EXT::showInformation(tr("No format selected"), nullptr, this);
        return;
    }
    const QVariant itag = item->data(Qt::UserRole);
    // A row added without an itag, such as "MP3", gives an invalid QVariant; toInt() would make
    // that 0, a possible key, so validity is tested first. A row holding 22 yields
    // m_formats.value(22).
    m_selected = itag.isValid() ? m_formats.value(itag.toInt()) : VideoFormatPtr();
    accept();
}

void VideoFormatDlg::on_btClose_clicked()
{
    reject();
}

void VideoFormatDlg::on_lwFormats_itemDoubleClicked(QListWidgetItem*)
{
    on_btDownload_clicked();
}
