#pragma once

#include "player/storage/searchhistory.h"

#include <QLabel>
#include <QString>

class QPoint;

// A row of saved tags shown as links ("tag:" + object name + "_" + text),
// with a link that opens the menu of all tags. The object name is the
// settings key of the tags. GUI thread only.
class TagsLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TagsLabel(QWidget* parent = nullptr);

    void setMaxTags(int count) { m_maxTags = count; }
    int maxTags() const { return m_maxTags; }
    void loadTags();
    const SearchHistoryList& items() const { return m_items; }
    // Empty texts and texts already there are left out; saves and redraws.
    void addTag(const QString& text);
    void updateHtml(const SearchHistoryList& items, const QString& toolTip, bool withMenuLink);

signals:
    // The plain text of a tag chosen in the menu.
    void signal_itemSelected(const QString& text);

public slots:
    void slot_customContextMenuRequested(const QPoint& position);

private:
    QString linkOf(const QString& text) const;
    void saveAndShow();

    SearchHistoryList m_items;
    int m_maxTags = 0;
};
