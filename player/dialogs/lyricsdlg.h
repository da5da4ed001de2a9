#pragma once

#include "qtextlib/basedialog.h"

#include <QString>

class QTextBrowser;

// The lyrics window of the main window: the lyrics of the current song,
// shown without blocking and kept while the program runs. GUI thread only.
class LyricsDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit LyricsDlg(QWidget* parent = nullptr);

    void setHtml(const QString& html);

signals:
    void signal_lyricsFound(const QString& lyrics);

private:
    QTextBrowser* tbLyrics;
};
