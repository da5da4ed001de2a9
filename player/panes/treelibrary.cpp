/*
 * Lists the open streams, one self-painted row each, and reports which row the user picks. A
 * stream row stores only the address of its stream, so the row can outlive it: the address may be
 * compared freely, but is used as a stream only after openStreamOfRow has found it among the
 * window's open streams. syncStreams matches the rows to a list of streams, and fillStreamRow
 * refreshes their texts, which makes the view repaint them through drawRow. Rows with a record are
 * left to the base class for painting.
 */
#include "player/panes/treelibrary.h"

#include "player/dialogs/scopedstylesheet.h"
#include "player/music/openstreams.h"
#include "player/music/stationfavorites.h"
#include "player/music/windowstatus.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "player/storage/treeitem.h"
#include "qtextlib/scaledpixmaps.h"

#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>

TreeLibrary::TreeLibrary(QWidget* parent)
    : TreeBase(parent)
    , m_theme(AppSettings::instance().GetStyleTheme())
    , m_playingMarker(QStringLiteral(":/Saffrel/Resources/play_large_over.png"))
{
    setSaveOnClose(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeLibrary::slot_SelectionChanged);
    initHeader();
}

void TreeLibrary::initHeader()
{
    setColumnCount(1);
    // The "&" marks a shortcut letter in menu texts; a header would show it as a plain character.
    setHeaderLabels({tr("Playing").remove(QLatin1Char('&'))});
    setIndentation(0);
    setIconSize(QSize(128, 256));
    header()->setSectionsMovable(false);
    // Stream rows bring their own size hint, so one row's height must not be taken for the others.
    setUniformRowHeights(false);
    if (const WindowStatus* window = WindowStatus::instance())
        setFont(window->applicationFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setScopedStyleSheet(header(), headerViewStyleSheet(), false);
}

void TreeLibrary::slot_SelectionChanged()
{
    // Deleting or refilling rows in syncStreams can change the selection, which is not a choice by
    // the user.
    if (m_updating)
        return;
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    if (const TreeItem* record = itemRecord(rows.first())) {
        emit signal_selectionChanged(rows.first(), uint(record->type()), false);
        return;
    }
    // A stream row has no record type and reports 0. It is then released, so that picking it again
    // is a new selection change; should that call this slot again, it ends at the empty test.
    emit signal_selectionChanged(rows.first(), 0, false);
    setCurrentItem(nullptr);
}

TreeItem* TreeLibrary::itemRecordAt(const QTreeWidgetItem* item, int column) const
{
    // A stream row's address names a stream, which may be gone.
    if (!item || item->type() == StreamRow)
        return nullptr;
    return TreeBase::itemRecordAt(item, column);
}

void TreeLibrary::itemDoubleClicked(QTreeWidgetItem* item, int)
{
    reportRecordRow(item, true);
}

void TreeLibrary::itemActivated(QTreeWidgetItem* item, int)
{
    reportRecordRow(item, false);
}

// Stream rows have no record and report nothing here; slot_SelectionChanged has already answered
// for them.
void TreeLibrary::reportRecordRow(QTreeWidgetItem* row, bool doubleClicked)
{
    if (const TreeItem* record = itemRecord(row))
        emit signal_selectionChanged(row, uint(record->type()), doubleClicked);
}

void TreeLibrary::showContextMenu(const QPoint& globalPosition)
{
    // Null for a click beside the rows, on a record row or on the row of a closed stream; no menu
    // opens then.
    AppStream* stream = openStreamOfRow(contextItem());
    if (stream)
        StationFavorites::instance()->showFavoriteStationMenu(stream->GetStationID(), globalPosition);
}

void TreeLibrary::wheelEvent(QWheelEvent* event)
{
    // The wheel switches streams instead of scrolling the list. One event moves by one stream,
    // however far the wheel turned.
    event->accept();
    OpenStreams* window = OpenStreams::instance();
    if (!window)
        return;
    if (event->angleDelta().y() < 0)
        window->selectNextStream();
    else
        window->selectPrevStream();
}

void TreeLibrary::syncStreams(const QList<AppStream*>& streams)
{
    QScopedValueRollback<bool> updating(m_updating, true);
    // Runs backwards, because a removed row shifts the ones behind it. The addresses are only
    // compared here, as a closed stream may no longer exist.
    for (int index = topLevelItemCount() - 1; index >= 0; --index) {
        if (topLevelItem(index)->type() == StreamRow && !streams.contains(streamOfRow(topLevelItem(index))))
            delete takeTopLevelItem(index);
    }
    // Kept rows stay in place and new ones go to the end: rows A, B, C synced with A, C, D become
    // A, C, D. A stream listed twice still gets one row, since the second call finds the first
    // one's.
    for (AppStream* stream : streams)
        addOrUpdateStream(stream);
}

void TreeLibrary::addOrUpdateStream(AppStream* stream)
{
    if (!stream)
        return;
    QTreeWidgetItem* own = rowOfStream(stream);
    if (!own) {
        addStreamRow(stream);
        return;
    }
    // An update of a known stream also refreshes the rows of the other open streams; its own row
    // comes last. updateStream touches the one row only.
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = topLevelItem(index);
        AppStream* other = row != own ? openStreamOfRow(row) : nullptr;
        if (other)
            fillStreamRow(row, other);
    }
    fillStreamRow(own, stream);
}

void TreeLibrary::updateStream(AppStream* stream)
{
    if (QTreeWidgetItem* row = rowOfStream(stream))
        fillStreamRow(row, stream);
}

QTreeWidgetItem* TreeLibrary::rowOfStream(AppStream* stream) const
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = topLevelItem(index);
        // The row type is tested first, because other rows may keep something else under
        // Qt::UserRole.
        if (stream && row->type() == StreamRow && streamOfRow(row) == stream)
            return topLevelItem(index);
    }
    return nullptr;
}

AppStream* TreeLibrary::streamOfRow(const QTreeWidgetItem* row)
{
    // The result may point to a stream that is gone. Call openStreamOfRow instead when the stream
    // is going to be used.
    return reinterpret_cast<AppStream*>(row->data(0, Qt::UserRole).value<quint64>());
}

AppStream* TreeLibrary::openStreamOfRow(const QTreeWidgetItem* row)
{
    if (!row || row->type() != StreamRow)
        return nullptr;
    AppStream* stream = streamOfRow(row);
    const OpenStreams* window = OpenStreams::instance();
    // Without a window no stream counts as open, so the rows paint nothing and have no menu.
    return window && window->isOpenStream(stream) ? stream : nullptr;
}

// The row's fixed parts are set before it joins the list.
void TreeLibrary::addStreamRow(AppStream* stream)
{
    auto* row = new QTreeWidgetItem(StreamRow);
    row->setSizeHint(0, QSize(128, 120));
    // rowOfStream finds the row by this value, and streamOfRow turns it back into the pointer.
    row->setData(0, Qt::UserRole, quint64(reinterpret_cast<quintptr>(stream)));
    addTopLevelItem(row);
    fillStreamRow(row, stream);
}

// Each changed text is a model change that repaints the row, so a refill
// sets only what differs.
void TreeLibrary::fillStreamRow(QTreeWidgetItem* row, AppStream* stream)
{
    // Each refill drops the current row, even when no text differs.
    setCurrentItem(nullptr);
    const QString summary = streamSummary(stream);
    if (row->toolTip(0) != summary)
        row->setToolTip(0, summary);
    // This text is not what the row shows: drawStreamRow puts its own lines together. Setting it
    // is what triggers the repaint.
    if (row->text(0) != summary)
        row->setText(0, summary);
}

// The summary is markup: the texts from the stream's server are escaped.
QString TreeLibrary::streamSummary(AppStream* stream)
{
    // A recording stream gives, for example, "<html><i>Station</i><br>Artist -
    // Title<br><br><b>path</b></html>"; the song and path parts drop out when there is none.
    QString summary = QStringLiteral("<html><i>") + stream->GetStationName(0).toHtmlEscaped() + QStringLiteral("</i>");
    const QString song = stream->GetSongCopy().GetArtistTitle();
    if (!song.isEmpty())
        summary += QStringLiteral("<br>") + song.toHtmlEscaped();
    if (stream->IsRecording()) {
        summary += QStringLiteral("<br><br><b>") +
                   QDir::toNativeSeparators(stream->GetOutputFilePath()).toHtmlEscaped() + QStringLiteral("</b>");
    }
    return summary + QStringLiteral("</html>");
}

void TreeLibrary::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QTreeWidgetItem* row = itemFromIndex(index);
    if (itemRecord(row)) {
        TreeBase::drawRow(painter, option, index);
        return;
    }
    // A paint can come after a stream has closed and before syncStreams removes its row; the row
    // then stays blank.
    if (AppStream* stream = openStreamOfRow(row))
        drawStreamRow(painter, option.rect, stream);
}

void TreeLibrary::drawStreamRow(QPainter* painter, const QRect& area, AppStream* stream) const
{
    // The painter is shared with the other rows, so its pen, font and hints are put back at the
    // end.
    painter->save();
    painter->setPen(Qt::gray);
    painter->drawLine(area.topLeft(), area.topRight());
    painter->setFont(boldFont());
    painter->setPen(m_theme == 2 ? Qt::white : Qt::black);
    QString title = stream->GetStreamName();
    if (title.isEmpty())
        title = stream->GetStationName(0);
    const QString second = stream->IsConnecting() ? tr("Connecting") + QStringLiteral("...")
                                                  : stream->GetSongCopy().GetArtistTitle();
    const QString text = second.isEmpty() ? title : title + QLatin1Char('\n') + second;
    QRect bounds;
    painter->drawText(area.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text, &bounds);
    QRect picture = area;
    // The picture starts below the text as measured, be it one line or two. A row at top 200 and
    // 120 high with 32 of text gives a picture from 233 to 318, 86 high.
    picture.setTop(area.top() + bounds.height() + 1);
    picture.setBottom(area.bottom() - 1);
    drawStreamPicture(painter, picture, stream);
    painter->restore();
}

// Tracks show their cover art, stations their logo.
void TreeLibrary::drawStreamPicture(QPainter* painter, const QRect& area, AppStream* stream) const
{
    QPixmap image;
    if (stream->isPlaylistTrack() || stream->IsLocalFile() || stream->isLastFMStation() || stream->hasTrackList() ||
        stream->isTrack())
        image = stream->coverArtPixmap();
    // Also reached by a track without cover art, which then shows the logo.
    if (image.isNull())
        image = stream->logoPixmap();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The area is empty when the text fills the row. The picture is stretched to the area without
    // keeping its proportions.
    if (!image.isNull() && !area.isEmpty())
        painter->drawPixmap(area.topLeft(), QT_EXT::cachedScaledPixmap(image, area.size(), Qt::IgnoreAspectRatio));
    const QRect marker(area.topLeft(), QSize(16, 16));
    if (!stream->IsChannelMuted() && !stream->IsConnecting())
        painter->drawPixmap(marker, m_playingMarker);
    // Drawn last into the same square, so it lies over the playing marker.
    if (stream->IsRecording())
        painter->drawPixmap(marker, QPixmap(QStringLiteral(":/Saffrel/Resources/Recording_Mini.png")));
}
