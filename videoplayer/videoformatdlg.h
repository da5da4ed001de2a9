#pragma once

#include "videoplayer/videoformat.h"

#include <QDialog>

#include <memory>

class QListWidgetItem;

namespace Ui {
class VideoFormatDlg;
}

// Lets the user pick one of a video's formats, or the "MP3" row, which
// stands for the conversion page and carries no format.
class VideoFormatDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VideoFormatDlg(QWidget* parent = nullptr);
    ~VideoFormatDlg() override;

    // A row per format with a short name, in itag order, then "MP3".
    void fill(const VideoFormats& formats);
    // Null after the "MP3" or "Nothing found" row, and while none is chosen.
    VideoFormatPtr selectedFormat() const { return m_selected; }

private slots:
    void on_btDownload_clicked();
    void on_btClose_clicked();
    void on_lwFormats_itemDoubleClicked(QListWidgetItem* item);

private:
    std::unique_ptr<Ui::VideoFormatDlg> ui;
    // The formats the rows refer to, by itag.
    VideoFormats m_formats;
    VideoFormatPtr m_selected;
};
