#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class Preset;
class StationsModel;

// Paints the rows of the model-based station lists: the station icon or
// logo with the name and a comment line, the flag with the location, the
// metadata tick, and coloured badges for bit rate, stream type and play
// count. Group rows and the other columns are painted as standard items.
// GUI thread only.
class TreeStationsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TreeStationsDelegate(QObject* parent = nullptr);

    // Row sizes are the standard delegate's, from the model's size hints.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge and text colour of a badge column; an invalid badge colour
    // for a column without badge or a stream type without colour.
    static QPair<QColor, QColor> badgeColors(const Preset* preset, int columnId);

private:
    void paintIconAndText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const StationsModel* model, Preset* preset, int columnId) const;
    void paintComment(QPainter* painter, const QStyleOptionViewItem& option, const Preset* preset) const;
    void paintBadge(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const Preset* preset, int columnId) const;

    bool m_classicHighlight;
    int m_styleTheme;
};
