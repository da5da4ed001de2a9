#pragma once

#include "player/storage/preset.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>

class ComboBoxToolBars;
class Presets;
class PresetsListView;
class QAction;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QToolBar;

// The quick presets in position order: the user renames, removes and
// moves rows, and nothing but a new shortcut reaches the list before OK,
// which applies the renames, the removals and the new order in one step
// and saves. The dialog shares the list's records, so one the list lets
// go meanwhile stays valid here and is left alone at OK. GUI thread only.
class PresetsDlg : public QDialog
{
    Q_OBJECT
public:
    // The list edited; it outlives the dialog.
    explicit PresetsDlg(Presets& list, QWidget* parent = nullptr);

    // Rows moved or a preset got another tool bar.
    bool isModified() const { return m_modified; }
    // OK changed the list.
    bool isChanged() const { return m_changed; }

signals:
    void signal_Accepted();

protected:
    void showEvent(QShowEvent* event) override;

    virtual void loadList();
    virtual void editCurrent();
    virtual void removeCurrent();
    virtual void apply();
    virtual void moveUp();
    virtual void moveDown();
    virtual void addPresetItem(const Preset::PresetPtr& preset);
    virtual void editItem(QListWidgetItem* row);
    virtual void removeItem(QListWidgetItem* row);
    // Renames, removals and, once rows moved, each tool bar's records
    // numbered from 0 in row order; saves when the list changed.
    virtual void applyTo(Presets& list);

    Preset::PresetPtr presetOfItem(const QListWidgetItem* row) const;
    // The records of the shown rows, top to bottom.
    QList<Preset::PresetPtr> shownPresets() const;
    Presets& editedList() { return m_list; }
    void setCheckToolbarUse(bool check) { m_checkToolbarUse = check; }

    PresetsListView* listPresets;
    QLabel* lblToolBars;
    ComboBoxToolBars* cbToolBars;
    QPushButton* btUp;
    QPushButton* btDown;
    // Row order by station tool bar; a null key when there is none.
    QMap<QToolBar*, QList<Preset::PresetPtr>> m_orderByToolBar;

private slots:
    void slot_Edit();
    void slot_Delete();
    void slot_Up();
    void slot_Down();
    void slot_Accept();
    void slot_DoubleClicked(QListWidgetItem* row);

private:
    void moveCurrentBy(int step);
    void forgetEdits();
    void applyNames(Presets& list);
    void applyRemovals(Presets& list);
    void rebuildInOrder(Presets& list);
    // The preset's button while a station tool bar holds it; else null.
    static QAction* toolbarActionOf(const Preset& preset);

    Presets& m_list;
    bool m_changed = false;
    bool m_modified = false;
    bool m_checkToolbarUse = true;
    QHash<Preset::PresetPtr, QString> m_pendingNames;
    QList<Preset::PresetPtr> m_pendingRemovals;
    // The rows' records by the key each row carries.
    QHash<quint64, Preset::PresetPtr> m_rowRecords;
};
