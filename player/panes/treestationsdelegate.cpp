/*
 * Draws the cells of the station tree: icons or logos with text, coloured badges, and a second
 * line for a station's comment. Rows without a station, and cells of a foreign model, go to the
 * standard delegate. For a station, paint() first lets the standard delegate lay the selection or
 * hover background with the model's text switched off, then picks a painter by column id. The
 * helpers inherit the pen set there, so the background and pen steps must come first. A comment
 * shifts the layout in the row's other custom-drawn columns too.
 */
#include "player/panes/treestationsdelegate.h"

#include "player/panes/stationsmodel.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QPainter>

namespace {

// Versions below this number use the classic highlight, where selected text takes the palette's
// HighlightedText colour: 7 does, 8 does not.
const int kFirstFlatHighlightVersion = 8;
const int kDarkStyleTheme = 2;
const int kCellMargin = 4;
const int kCommentTopOffset = 2;
const QSize kFlagSize(16, 14);
const QSize kTickSize(14, 14);

// Flags and ticks have fixed sizes; for the name column the model decides, so its icons can change
// size without a change here.
QSize stationIconSize(const QModelIndex& index, int columnId)
{
    if (columnId == StationsModel::ColumnLocation)
        return kFlagSize;
    if (columnId == StationsModel::ColumnMeta)
        return kTickSize;
    return index.data(StationsModel::IconSizeRole).toSize();
}

} // namespace

// Version and theme are read once here, which spares a lookup for each painted cell.
TreeStationsDelegate::TreeStationsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_classicHighlight(QT_EXT::windowsVersion() < kFirstFlatHighlightVersion)
    , m_styleTheme(AppSettings::instance().GetStyleTheme())
{
}

// An empty colour name becomes an invalid QColor, as do both colours for a column without a badge.
// Callers must test isValid() before they paint with the result.
QPair<QColor, QColor> TreeStationsDelegate::badgeColors(const Preset* preset, int columnId)
{
    QString badge;
    QString text;
    if (columnId == StationsModel::ColumnBitrate)
        preset->bitrateColors(badge, text);
    else if (columnId == StationsModel::ColumnStreamTypes)
        preset->streamTypeColors(badge, text);
    else if (columnId == StationsModel::ColumnPlayed)
        preset->playCountColors(badge, text);
    return {badge.isEmpty() ? QColor() : QColor(badge), text.isEmpty() ? QColor() : QColor(text)};
}

void TreeStationsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& styleOption,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem option = styleOption;
    option.state &= ~QStyle::State_HasFocus;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled;
    const auto* model = qobject_cast<const StationsModel*>(index.model());
    Preset* preset = model ? model->presetFromIndex(index) : nullptr;
    if (!preset) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setPen(option.palette.color(group, QPalette::Text));
    painter->setBrush(option.palette.brush(group, QPalette::Window));
    const bool selected = option.state & QStyle::State_Selected;
    if (selected || option.state & QStyle::State_MouseOver) {
        // The standard paint draws the selection or hover background; the
        // texts follow below.
        auto* writable = const_cast<StationsModel*>(model);
        // The flag lives in the model, so it must be on for this one call only. Left on, it would
        // also affect the texts that the column painters read through DisplayRole right after.
        // Without it, the standard paint would draw the text a second time beneath theirs.
        writable->setTextSuppressed(true);
        QStyledItemDelegate::paint(painter, option, index);
        writable->setTextSuppressed(false);
        if (selected && m_classicHighlight)
            painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const int columnId = model->columnId(index.column());
    switch (columnId) {
    case StationsModel::ColumnName:
    case StationsModel::ColumnLocation:
    case StationsModel::ColumnMeta:
        paintIconAndText(painter, option, index, model, preset, columnId);
        break;
    case StationsModel::ColumnBitrate:
    case StationsModel::ColumnStreamTypes:
    case StationsModel::ColumnPlayed:
        paintBadge(painter, option, index, preset, columnId);
        break;
    default:
        QStyledItemDelegate::paint(painter, option, index);
        break;
    }
    painter->restore();
}

void TreeStationsDelegate::paintIconAndText(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index, const StationsModel* model, Preset* preset,
                                            int columnId) const
{
    const QFontMetrics metrics(option.font);
    QTextOption textOption(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    textOption.setWrapMode(QTextOption::NoWrap);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QSize size = stationIconSize(index, columnId);
    const QRect cell = option.rect;
    // With a comment the icon moves to the top to leave room below; otherwise it is centred. A 14
    // pixel flag in a 24 pixel cell starts 5 pixels down.
    const int top = preset->hasComment() ? cell.top() + kCommentTopOffset : cell.top() + (cell.height() - size.height()) / 2;
    const QRect iconRect(cell.left() + kCellMargin, top, size.width(), size.height());
    QRect textRect = cell;
    // QRect::right() is the last pixel inside the rectangle. In a cell starting at 0, a 16 pixel
    // flag covers 4 to 19, and the text starts at 23.
    textRect.setLeft(iconRect.right() + kCellMargin);
    textRect.setTop(cell.top() + kCommentTopOffset);

    bool drewLogo = false;
    if (columnId == StationsModel::ColumnName && model->showLogos()) {
        // Logos are loaded on first painting, which is why the preset is not const here. If none
        // arrives, the decoration icon below is drawn instead.
        if (preset->logo().isNull())
            preset->loadLogo();
        const QPixmap logo = preset->logo();
        if (!logo.isNull()) {
            // Two pixels come off the top and the bottom, so a 16 by 16 icon area leaves 16 by 12
            // for the logo.
            const QRect logoRect = iconRect.adjusted(0, 2, 0, -2);
            painter->drawPixmap(logoRect, logo.scaled(logoRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            drewLogo = true;
        }
    }
    if (!drewLogo) {
        const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        if (!icon.isNull())
            painter->drawPixmap(iconRect, icon.pixmap(size, QIcon::Normal, QIcon::Off));
    }
    painter->drawText(textRect, metrics.elidedText(text, Qt::ElideRight, textRect.width()), textOption);
    if (columnId == StationsModel::ColumnName && preset->hasComment())
        paintComment(painter, option, preset);
}

void TreeStationsDelegate::paintComment(QPainter* painter, const QStyleOptionViewItem& option,
                                        const Preset* preset) const
{
    // The pen and font set here must not leak into the caller's painting. A selected row without
    // the classic highlight matches neither branch below and keeps the pen that paint() set.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected && m_classicHighlight)
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    else if (!selected)
        painter->setPen(m_styleTheme == kDarkStyleTheme ? QColor(159, 220, 223) : QColor(Qt::blue));
    const QRect rect = option.rect.translated(kCellMargin, 0);
    QTextOption textOption(Qt::AlignBottom | Qt::AlignLeft);
    textOption.setWrapMode(QTextOption::NoWrap);
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    painter->drawText(rect, metrics.elidedText(preset->comment(), Qt::ElideRight, rect.width()), textOption);
    painter->restore();
}

void TreeStationsDelegate::paintBadge(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index, const Preset* preset, int columnId) const
{
    // A row with a comment adds top alignment, in step with the raised icons of the other columns.
    const int top = preset->hasComment() ? int(Qt::AlignTop) : 0;
    const int alignment = columnId == StationsModel::ColumnPlayed ? int(Qt::AlignCenter) | top
                                                                  : int(Qt::AlignLeft) | top;
    const QPair<QColor, QColor> colors = badgeColors(preset, columnId);
    // A stream type without colour gets no badge, not a black one.
    const QColor badge = colors.first.isValid() ? colors.first : QColor(Qt::transparent);
    QT_EXT::paintItem(&option, painter, index.data(Qt::DisplayRole).toString(), alignment, badge, colors.second);
}
