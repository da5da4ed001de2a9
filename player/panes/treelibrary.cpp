#include "player/panes/treelibrary.h"

#include "player/dialogs/stylesheets.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"

#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QScopedValueRollback>

TreeLibrary::TreeLibrary(QWidget* parent)
    : QTreeWidget(parent)
    , m_theme(AppSettings::instance().GetStyleTheme())
{
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TreeLibrary::slot_SelectionChanged);
    initHeader();
}

void TreeLibrary::initHeader()
{
    setColumnCount(1);
    setHeaderLabels({tr("Playing").remove(QLatin1Char('&'))});
    setIndentation(0);
    setIconSize(QSize(128, 256));
    header()->setSectionsMovable(false);
    setUniformRowHeights(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(AppSettings::instance().styleSheet(StyleSheetTreeView, m_theme));
}

void TreeLibrary::slot_SelectionChanged()
{
    if (m_updating)
        return;
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    emit signal_selectionChanged(rows.first(), 0, false);
    setCurrentItem(nullptr);
}

void TreeLibrary::syncStreams(const QList<AppStream*>& streams)
{
    QScopedValueRollback<bool> updating(m_updating, true);
    for (int index = topLevelItemCount() - 1; index >= 0; --index) {
        if (!streams.contains(streamOfRow(topLevelItem(index))))
            delete takeTopLevelItem(index);
    }
    for (AppStream* stream : streams)
        addOrUpdateStream(stream);
}

void TreeLibrary::addOrUpdateStream(AppStream* stream)
{
    if (!stream)
        return;
    QTreeWidgetItem* own = rowOfStream(stream);
    if (!own) {
        own = new QTreeWidgetItem(this);
        fillStreamRow(own, stream);
        return;
    }
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = topLevelItem(index);
        if (row != own && streamOfRow(row))
            fillStreamRow(row, streamOfRow(row));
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
        if (stream && streamOfRow(topLevelItem(index)) == stream)
            return topLevelItem(index);
    }
    return nullptr;
}

AppStream* TreeLibrary::streamOfRow(const QTreeWidgetItem* row)
{
    return reinterpret_cast<AppStream*>(row->data(0, Qt::UserRole).value<quint64>());
}

// The summary is markup: the texts from the stream's server are escaped.
void TreeLibrary::fillStreamRow(QTreeWidgetItem* row, AppStream* stream)
{
    setCurrentItem(nullptr);
    QString summary = QStringLiteral("<html><i>") + stream->GetStationName(0).toHtmlEscaped() + QStringLiteral("</i>");
    const QString song = stream->GetSong().GetArtistTitle();
    if (!song.isEmpty())
        summary += QStringLiteral("<br>") + song.toHtmlEscaped();
    if (stream->IsRecording()) {
        summary += QStringLiteral("<br><br><b>") +
                   QDir::toNativeSeparators(stream->GetOutputFilePath()).toHtmlEscaped() + QStringLiteral("</b>");
    }
    summary += QStringLiteral("</html>");
    row->setSizeHint(0, QSize(128, 120));
    row->setToolTip(0, summary);
    row->setText(0, summary);
    row->setIcon(0, QIcon());
    row->setData(0, Qt::UserRole, quint64(reinterpret_cast<quintptr>(stream)));
}
