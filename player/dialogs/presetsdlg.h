#pragma once

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QSize>

class ComboBoxToolBars;
class Preset;
class Presets;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The quick presets in position order: the user removes rows and moves
// them up or down, and nothing reaches the list before OK, which applies
// the removals and the new order in one step and saves. The rows hold the
// list's own records; the dialog owns none. GUI thread only.
class PresetsDlg : public QDialog
{
    Q_OBJECT
public:
    // The list edited; it outlives the dialog.
    explicit PresetsDlg(Presets& list, QWidget* parent = nullptr);

    // Rows moved: the list was rebuilt in the new order.
    bool isModified() const { return m_modified; }
    // OK changed the list.
    bool isChanged() const { return m_changed; }

signals:
    void signal_Accepted();

protected:
    void showEvent(QShowEvent* event) override;

    virtual void loadList();
    virtual void removeCurrent();
    virtual void apply();
    virtual void moveUp();
    virtual void moveDown();
    virtual void addPresetItem(Preset* preset);
    virtual void removeItem(QListWidgetItem* row);
    // The removals, and once rows moved each group's records numbered from
    // 0 in the given order; saves when the list changed.
    void applyTo(Presets& list, const QList<QList<Preset*>>& order);

    Preset* presetOfItem(const QListWidgetItem* row) const;
    // The records of the shown rows, top to bottom.
    QList<Preset*> shownPresets() const;
    Presets& editedList() { return m_list; }
    // The records shown or ordered stay alive while the dialog is open, so
    // that one the list lets go meanwhile is told apart from a new one.
    void keepRecords(const QList<QSharedPointer<Preset>>& records);

    QListWidget* listPresets;
    QLabel* lblToolBars;
    ComboBoxToolBars* cbToolBars;
    QPushButton* btUp;
    QPushButton* btDown;

private slots:
    void slot_Delete();
    void slot_Up();
    void slot_Down();
    void slot_Accept();

private:
    void moveCurrentBy(int step);
    void rebuildInOrder(Presets& list, const QList<QList<Preset*>>& order);

    Presets& m_list;
    bool m_changed = false;
    bool m_modified = false;
    QList<Preset*> m_pendingRemovals;
    QList<QSharedPointer<Preset>> m_kept;
};
