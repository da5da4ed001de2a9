#pragma once

#include <QPoint>
#include <QStatusBar>

class QAction;
class QContextMenuEvent;
class QMenu;

// The main window's status bar. Its context menu lets the user choose which
// of the window's six optional fields show; the choice is the bit mask
// StatusBarLabels (0: all), and every new choice is announced so the
// window can show and hide its fields. GUI thread only.
class AppStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit AppStatusBar(QWidget* parent = nullptr);

    // A field shows when the mask is 0 or holds its bit.
    static bool isFieldShown(int mask, int bit) { return mask == 0 || (mask & bit); }

    virtual void fillFieldMenu(QMenu* menu);
    // position in status bar coordinates.
    virtual void showFieldMenu(const QPoint& position);

signals:
    void signal_statusLabelChanged();

public slots:
    void slot_contextMenu(QAction* action);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_fieldMenu = nullptr;
};
