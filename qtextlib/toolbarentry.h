#pragma once

#include <QSize>
#include <QString>

class QToolBar;

namespace QT_EXT {

// One tool bar in the configuration dialog's working copy: the real bar
// (none for a bar made in the dialog and not applied yet), its name there,
// and the button style and icon size it had when it came into the dialog,
// which restoreLook puts back.
class ToolBarEntry
{
public:
    explicit ToolBarEntry(QToolBar* toolBar);
    explicit ToolBarEntry(const QString& name);

    QToolBar* toolBar() const { return m_toolBar; }
    // Captures the bar's style and size afresh.
    void setToolBar(QToolBar* toolBar);
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QSize iconSize() const { return m_iconSize; }
    int buttonStyle() const { return m_buttonStyle; }

    void restoreLook() const;

private:
    QToolBar* m_toolBar = nullptr;
    QSize m_iconSize{-1, -1};
    int m_buttonStyle = 0;
    QString m_name;
};

} // namespace QT_EXT
