#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QHideEvent;
class QListWidgetItem;
class QShowEvent;
class QToolBar;
class QTreeWidgetItem;

namespace Ui {
class QtToolBarDialog;
}

namespace QT_EXT {

class QtFullToolBarManager;
class QtToolBarManager;
class ToolBarEntry;

// The "Configure Toolbars" dialog. It edits a working copy of the tool
// bars of a tool bar manager (their action lists, names, new and removed
// bars), which reaches the real bars on Apply or OK. Button labels and size
// are set on the real bar at once as a preview; Cancel puts back what each
// bar had when the lists were filled. The copy is made on every show and
// dropped on every hide. A widget action sits in one working list at most.
// GUI thread only.
class QtToolBarDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QtToolBarDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QtToolBarDialog() override;

    void setToolBarManager(QtToolBarManager* manager);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void newClicked();
    void removeClicked();
    void renameClicked();
    void defaultClicked();
    void okClicked();
    void applyClicked();
    void cancelClicked();
    void upClicked();
    void downClicked();
    void leftClicked();
    void rightClicked();
    void toolBarRenamed(QListWidgetItem* item);
    void currentActionChanged(QTreeWidgetItem* current);
    void currentToolBarChanged(QListWidgetItem* current);
    void currentToolBarActionChanged(QListWidgetItem* current);
    void slot_currentIndexChangedLabels(int index);
    void slot_currentIndexChangedSize(int index);

private:
    void fillComboBoxes();
    void connectSignals();
    void centre();
    void fillNew();
    void fillActionTree();
    void fitListsToLabels();
    void fillToolBarList();
    void clearOld();
    void updateButtons();
    static void selectValue(QComboBox* combo, int value);
    QListWidgetItem* createActionRow(QAction* action) const;
    QListWidgetItem* createSeparatorRow() const;
    void insertCurrentRow(int index, QListWidgetItem* row, QAction* action);
    void moveCurrentRow(int offset);
    void setWidgetActionOwner(QAction* action, ToolBarEntry* entry);
    void moveWidgetAction(QAction* action, ToolBarEntry* entry);
    void releaseWidgetActions(ToolBarEntry* entry);
    bool isDefault(const ToolBarEntry* entry) const;
    void removeEntry(ToolBarEntry* entry);
    void deleteEntry(ToolBarEntry* entry);
    QToolBar* currentToolBar() const;

    std::unique_ptr<Ui::QtToolBarDialog> m_ui;
    QPointer<QtFullToolBarManager> m_toolBarManager;
    QMap<ToolBarEntry*, QList<QAction*>> m_workingLists;
    QMap<QToolBar*, ToolBarEntry*> m_entryOfToolBar;
    QList<ToolBarEntry*> m_createdEntries;
    QList<ToolBarEntry*> m_removedEntries;
    QSet<ToolBarEntry*> m_allEntries;
    // The separator row is linked to null; category rows are not linked.
    QTreeWidgetItem* m_currentActionRow = nullptr;
    QMap<QTreeWidgetItem*, QAction*> m_actionOfTreeRow;
    ToolBarEntry* m_currentEntry = nullptr;
    QMap<QListWidgetItem*, ToolBarEntry*> m_entryOfRow;
    QMap<ToolBarEntry*, QListWidgetItem*> m_rowOfEntry;
    // Row i of the current tool bar's list shows element i of the current
    // entry's working list.
    QMap<QAction*, ToolBarEntry*> m_widgetActionOwner;
    QMap<ToolBarEntry*, QSet<QAction*>> m_entryWidgetActions;
    QString m_separatorText;
};

} // namespace QT_EXT
