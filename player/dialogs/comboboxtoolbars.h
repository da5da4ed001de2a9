#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>

class QToolBar;

// The main window's station tool bars by title, in the window's order;
// every row holds its tool bar. A tool bar the window removes while the
// box is open gives null, never a freed object. GUI thread only.
class ComboBoxToolBars : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBoxToolBars(QWidget* parent = nullptr);

    // Null for a negative index, a row without a tool bar and a tool bar
    // that is gone.
    QToolBar* toolBarAt(int index) const;
    // Empty when no row is current.
    QString currentTitle() const;
    // The first row with exactly this text; nothing when there is none.
    void selectText(const QString& text);

private:
    QList<QPointer<QToolBar>> m_toolBars;
};
