#pragma once

#include "qtextlib/basedialog.h"

#include <QString>

class LyricsPanel;

namespace BASS {
class CBass;
} // namespace BASS

// The lyrics window: the main window keeps one, shown without blocking, and
// hands it each new current stream; the station page shows a text in one.
// GUI thread only.
class LyricsDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit LyricsDlg(QWidget* parent = nullptr);

    void setStream(BASS::CBass* stream);
    void setHtml(const QString& html);

signals:
    void signal_lyricsFound(const QString& lyrics);

private:
    LyricsPanel* tbLyrics;
};
