#pragma once

#include <QSplitter>

// A pane's center widget and a panel at its right, divided where the user
// left the handle: the position is kept in the settings under the
// splitter's name and comes back with the next splitter of that name. The
// panel starts with its own width, and keeps it while the pane grows or
// shrinks. GUI thread only.
class SidePanelSplitter : public QSplitter
{
    Q_OBJECT
public:
    SidePanelSplitter(QWidget* center, QWidget* panel, const QString& name, int panelWidth, QWidget* parent);
    ~SidePanelSplitter() override;

    // Hidden, the center widget takes the whole width.
    void showPanel(bool show);
    bool isPanelShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Once, at the first width that holds both: the panel's width, then
    // the position kept from before.
    void placeHandle();
    // Only a position the user could see: a hidden panel has none.
    void keepPosition();

    QWidget* m_panel;
    int m_panelWidth;
    bool m_placed = false;
};
