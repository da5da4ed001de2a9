#pragma once

#include "player/panes/listwidgetbase.h"

#include <QIcon>

// A fixed table of tags the directory's stations carry, shown sorted.
// GUI thread only.
class ListTags : public ListWidgetBase
{
    Q_OBJECT
public:
    explicit ListTags(QWidget* parent = nullptr, bool hasAllRow = false);

    void fillList() override;
    // Empty for rows that are no tag and for the catch-all row.
    QString tagOfItem(const QListWidgetItem* item) const;
    QString currentTag() const { return tagOfItem(currentItem()); }

private:
    QIcon m_tagIcon {QStringLiteral(":/Saffrel/Resources/Genre.png")};
};
