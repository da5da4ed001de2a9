#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace TestSupport {

// Answers the popup menu that code under test runs (QMenu::exec blocks in
// a loop of its own): records what it offered, then chooses one entry or
// closes it.
class PopupMenuHelper
{
public:
    struct Entry
    {
        QString text; // without the "&" marker; empty for a separator
        bool separator = false;
        bool checkable = false;
        bool checked = false;
        bool bold = false;
    };

    // Runs `open`; when it shows a menu, the entry whose text (without "&")
    // is `choose` is chosen, or the menu is closed when `choose` is empty or
    // missing. False when no menu appeared.
    bool run(const std::function<void()>& open, const QString& choose = QString());

    // The entries of the last menu, in order.
    QList<Entry> entries() const { return m_entries; }
    // Their texts, separators left out.
    QStringList texts() const;
    Entry entry(const QString& text) const;
    QPoint position() const { return m_position; }

private:
    void answer(QMenu* menu, const QString& choose);

    QList<Entry> m_entries;
    QPoint m_position;
};

} // namespace TestSupport
