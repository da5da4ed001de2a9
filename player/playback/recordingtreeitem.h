#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <QtGlobal>

// A row of a recordings list that sorts its size column by size and its
// date column by date rather than by text.
class RecordingTreeItem : public QTreeWidgetItem
{
public:
    explicit RecordingTreeItem(QTreeWidget* parent);

    bool operator<(const QTreeWidgetItem& other) const override;

    // Kilobytes of a size text such as "900 kb", "700.5 mb" or "1.20 gb";
    // 0 for a bare number of bytes and for a text that does not read.
    static quint64 sizeKey(const QString& text);
};
