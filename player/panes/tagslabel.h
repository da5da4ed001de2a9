#pragma once

#include "player/storage/searchhistory.h"

#include <QLabel>

class QScrollArea;

// A one-line strip of saved words shown as links. The object name is the
// settings key of its own items (none without a name); owners with a list
// of their own render it through updateHtml. A link is the internal link
// address, the object name, "_" and the percent-encoded text, or "menu"
// for the arrow. GUI thread only.
class TagsLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TagsLabel(QWidget* parent = nullptr);
    // Saves the items once the label loaded or added some.
    ~TagsLabel() override;

    void setMaxItems(int count) { m_maxItems = count; }
    void setMenuEnabled(bool enabled) { m_menuEnabled = enabled; }
    void setScrollArea(QScrollArea* area) { m_scrollArea = area; }
    SearchHistoryList items() const { return m_items; }

    // Appends the stored items and renders them.
    void load();
    void save();
    // Ignores an empty text and one already there (case-sensitive); a new
    // one is saved at once, so that a crash keeps it.
    void addItem(const QString& text);
    // Saves the empty list and empties the label, arrow included.
    void clearItems();
    void refresh();
    void updateHtml(const SearchHistoryList& list, const QString& toolTipPrefix, bool withToolTip);

    // The text a link of this label stands for: the plain text after the
    // name and "_" ("menu" for the arrow); other texts come back as given.
    QString textOfLink(const QString& link) const;

signals:
    void signal_itemSelected(const QString& text);
    // The user removed the item in the "Tags" dialog.
    void signal_itemDeleted(const QString& text);

public slots:
    void slot_customContextMenuRequested(const QPoint& point);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QString linkPrefix() const;
    // The "Tags" dialog: each item unticked there is removed and saved.
    void configure();

    SearchHistoryList m_items;
    int m_maxItems = 25;
    bool m_menuEnabled = true;
    // Owners that render a list of their own never fill the label's items:
    // nothing is written for them.
    bool m_keepsItems = false;
    QScrollArea* m_scrollArea = nullptr;
};
