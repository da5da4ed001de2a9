/*
 * Shows track files as "artist - title - duration" rows and hands back the one activated. Filling
 * stores the address of each file in its row; activation turns that address back into the selected
 * pointer and then accepts the dialog. No file is copied, so the search must not rebuild its list
 * between the filling and the use of the selection.
 */
#include "player/music/tracksdlg.h"

#include "player/storage/appsettings.h"
#include "qtextlib/timetexts.h"
#include "qtextlib/waitcursor.h"

#include <QGridLayout>
#include <QListWidget>

namespace {

QString entryText(const LastFMTracks::TrackFile& file)
{
    QString duration;
    QT_EXT::secondsToTimeText(file.duration, duration);
    return file.artist + QStringLiteral(" - ") + file.title + QStringLiteral(" - ") + duration;
}

} // namespace

TracksDlg::TracksDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TracksDlgClass"));
    setWindowTitle(tr("Tracks"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    lbTracks = new QListWidget(this);
    lbTracks->setObjectName(QStringLiteral("lbTracks"));
    grid->addWidget(lbTracks, 0, 0);
    connect(lbTracks, &QListWidget::itemActivated, this, &TracksDlg::slot_trackItemActivated);
    setSaveSize(true);
    AppSettings::instance().restoreWindowGeometry(this);
}

TracksDlg::~TracksDlg()
{
    AppSettings::instance().saveWindowGeometry(this);
}

void TracksDlg::fillTrackFiles(const LastFMTracks* tracks)
{
    QT_EXT::WaitCursor wait;
    lbTracks->clear();
    // The first null ends the loop, so a search without files leaves the list empty.
    for (int position = 0; const LastFMTracks::TrackFile* file = tracks->trackFileAt(position); ++position) {
        auto* item = new QListWidgetItem(entryText(*file), lbTracks);
        item->setData(Qt::UserRole, QVariant::fromValue(quint64(quintptr(file))));
    }
}

void TracksDlg::slot_trackItemActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    // Must undo exactly the conversion made in fillTrackFiles(): pointer to quintptr to a 64-bit
    // number.
    m_selectedFile = reinterpret_cast<const LastFMTracks::TrackFile*>(quintptr(item->data(Qt::UserRole).toULongLong()));
    accept();
}
