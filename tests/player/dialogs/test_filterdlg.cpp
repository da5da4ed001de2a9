/*
 * Checks the dialog that shows a menu's filter values as a sorted list with check boxes. Each test
 * fills a QMenu with checkable actions, hands it over with setActions() and reads the choice back
 * through checkedActions(). The ticks are changed on the list rows or with the Select All button,
 * and the answer must follow the rows.
 */
#include "player/dialogs/filterdlg.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

QAction* filterValueAction(QMenu& menu, const QString& text, bool checked)
{
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(text);
    return action;
}

// checkedActions() fills the list it is given; its order is kept, so the comparisons cover the
// order as well.
QStringList checkedTexts(const FilterDlg& dialog)
{
    QList<QAction*> actions;
    dialog.checkedActions(actions);
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

} // namespace

// The check list of a filter menu's values.
class TestFilterDlg : public QObject
{
    Q_OBJECT
private slots:
    void theValuesAreSortedWithTheirTicks()
    {
        QMenu menu;
        filterValueAction(menu, "Spain (1)", false);
        filterValueAction(menu, "Austria (3)", true);
        // The separator and the plain action are not checkable values, so neither may become a
        // row.
        menu.addSeparator();
        menu.addAction("Clear All Filters");
        filterValueAction(menu, "France (2)", true);
        FilterDlg dialog;
        dialog.setActions(&menu);
        auto* list = dialog.findChild<QListWidget*>("listItems");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        QCOMPARE(rows, QStringList({"Austria (3)", "France (2)", "Spain (1)"}));
        QCOMPARE(checkedTexts(dialog), QStringList({"Austria (3)", "France (2)"}));
        // Rows are counted after sorting: 2 is Spain, the first action added, and 0 is Austria.
        list->item(2)->setCheckState(Qt::Checked);
        list->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(checkedTexts(dialog), QStringList({"France (2)", "Spain (1)"}));
    }

    // The first press checks every row whatever they show, the next none.
    void selectAllChecksThenUnchecksEveryRow()
    {
        QMenu menu;
        filterValueAction(menu, "A", true);
        filterValueAction(menu, "B", false);
        FilterDlg dialog;
        dialog.setActions(&menu);
        auto* button = dialog.findChild<QPushButton*>("btSelectAll");
        button->click();
        // A starts ticked and B not, so a button that merely flipped each row would give B alone.
        QCOMPARE(checkedTexts(dialog), QStringList({"A", "B"}));
        button->click();
        QVERIFY(checkedTexts(dialog).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestFilterDlg)
#include "test_filterdlg.moc"
