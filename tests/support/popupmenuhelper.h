#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace TestSupport {

// Answers the popup menu that code under test runs (QMenu::exec blocks in
// a loop of its own): records what it offered, then chooses one entry,
// also one inside its submenus, or closes it.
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
        bool enabled = true;
    };

    // Runs `open`; when it shows a menu, the entry whose text (without "&")
    // is `choose` is chosen, or the menu is closed when `choose` is empty or
    // missing. False when no menu appeared.
    bool run(const std::function<void()>& open, const QString& choose = QString());
    // The same along a path of texts: each but the last opens a submenu.
    bool run(const std::function<void()>& open, const QStringList& path);

    // The entries of the last menu, in order.
    QList<Entry> entries() const { return m_entries; }
    // Their texts, separators left out.
    QStringList texts() const;
    Entry entry(const QString& text) const;
    QPoint position() const { return m_position; }
    // The enabled entries of the last menu and its submenus ("Sub > Entry")
    // that nothing acts on: neither the entry's own triggered signal nor
    // that of the menu showing it reaches a receiver of the program's.
    QStringList unconnected() const { return m_unconnected; }

private:
    void answer(QMenu* menu);
    void record(QMenu* menu);
    void closeAll();

    QList<Entry> m_entries;
    QStringList m_unconnected;
    QPoint m_position;
    QStringList m_path;
    QPointer<QMenu> m_answered;
};

} // namespace TestSupport
