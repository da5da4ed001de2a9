/*
 * Opens a tool bar configuration dialog on a small window, works it through its named child
 * widgets and checks what its lists show and what reaches the real tool bars. The dialog edits a
 * working copy: list changes reach the tool bars with Apply or OK, while button size and labels of
 * an existing tool bar show at once. The copy is filled when the dialog is shown, so a test that
 * changes the manager afterwards hides and shows the dialog to load it again. The tests of the
 * form itself and of a missing manager use a bare dialog instead of the bench.
 */
#include "qtextlib/qttoolbardialog.h"
#include "tests/qtextlib/toolbartesting.h"
#include "tests/support/testmain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QWidgetAction>

using QT_EXT::QtToolBarDialog;

namespace {

// Rows are looked up by exact match, so this must equal the dialog's separator text letter for
// letter. It holds only while no translator replaces that text.
const QString kSeparator = QStringLiteral("< S E P A R A T O R >");

// A window with the default tool bar "T" (text only, icons 24 by 24)
// showing A, B and C, the action "&Website" in another category, and the
// dialog opened on it.
struct DialogBench : ToolBarBench
{
    // The order matters. The look of the tool bar and the place of the window are set before the
    // dialog exists, because the dialog centres itself on its parent and takes the look it later
    // goes back to. The manager is set before show(), so the lists are already filled when a test
    // starts.
    DialogBench()
    {
        a = action("A");
        b = action("B");
        c = action("C");
        website = action("website", "&Website");
        bar = defaultToolBar("T", {a, b, c}, "Player");
        manager->addAction(website, "Extra");
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->setIconSize(QSize(24, 24));
        window.resize(800, 600);
        window.move(100, 80);
        window.show();
        dialog = new QtToolBarDialog(&window);
        dialog->setToolBarManager(manager);
        dialog->show();
    }

    // Callers use the result unchecked, so the name and the type must both fit a child of the
    // dialog.
    template <class T>
    T* find(const char* name) const
    {
        return dialog->findChild<T*>(QLatin1String(name));
    }
    QTreeWidget* actionTree() const { return find<QTreeWidget>("actionTree"); }
    QListWidget* toolBarList() const { return find<QListWidget>("toolBarList"); }
    QListWidget* currentList() const { return find<QListWidget>("currentToolBarList"); }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }
    // QAbstractButton::click() does nothing on a disabled button, so a click that should have
    // worked shows up as an unchanged list or tool bar.
    void click(const char* name) const { button(name)->click(); }
    // Setting the index in code emits currentIndexChanged() but not activated(), so the preview
    // must hang on the former to be seen here. A text that is not in the box gives index -1 and
    // clears the choice.
    void choose(const char* combo, const QString& text) const
    {
        auto* box = find<QComboBox>(combo);
        box->setCurrentIndex(box->findText(text));
    }

    QStringList currentTexts() const { return texts(currentList()); }
    static QStringList texts(const QListWidget* list)
    {
        QStringList result;
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }
    // Gives null when no row has the text, which the tests of removal use to show that a row has
    // gone.
    QListWidgetItem* toolBarRow(const QString& text) const
    {
        const QList<QListWidgetItem*> rows = toolBarList()->findItems(text, Qt::MatchExactly);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    void selectToolBar(const QString& text) const { toolBarList()->setCurrentItem(toolBarRow(text)); }
    // The search has to be recursive because actions are children of their category rows; a flat
    // search would find only the separator and the categories.
    QTreeWidgetItem* treeRow(const QString& text) const
    {
        const QList<QTreeWidgetItem*> rows = actionTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    void selectAction(const QString& text) const { actionTree()->setCurrentItem(treeRow(text)); }
    // The row needs a rectangle on the screen, so its category must be expanded and the row
    // scrolled into view.
    void doubleClickAction(const QString& text) const
    {
        doubleClick(actionTree(), actionTree()->visualItemRect(treeRow(text)));
    }
    // A view takes a double click only after the press of a first click.
    static void doubleClick(QAbstractItemView* view, const QRect& row)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    }
    // An item view makes its editor a child of its viewport, so null here means that no row is
    // being edited.
    QLineEdit* editor() const { return toolBarList()->viewport()->findChild<QLineEdit*>(); }
    // The view commits an edit on the next pass of the event loop.
    void finishEditing(const QString& text = QString()) const
    {
        QLineEdit* edit = editor();
        // QVERIFY returns only from this helper. The test is marked as failed, but the caller goes
        // on with its next line.
        QVERIFY(edit);
        if (!text.isNull()) {
            // Without the selection the typed text would join the old one, as in "Custom
            // ToolbarJazz", instead of replacing it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::qWait(10);
    }

    QAction* a;
    QAction* b;
    QAction* c;
    QAction* website;
    QToolBar* bar;
    // The window owns the dialog and deletes it, so the bench has nothing to clean up.
    QPointer<QtToolBarDialog> dialog;
};

// Answers by context and source text together. A pair that is not in the table gives a null
// string, on which Qt falls back to the source text. The title stands under the plain class name
// and the other dialog texts under the name with its namespace, so a dialog that asks in the wrong
// context shows English and fails the test.
class GermanTexts : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        static const QMap<QPair<QByteArray, QByteArray>, QString> texts = {
            {{"QObject", "T"}, "Haupt"},
            {{"QObject", "Player"}, "Spieler"},
            {{"QtToolBarDialog", "Configure Toolbars"}, "Leisten einrichten"},
            {{"QT_EXT::QtToolBarDialog", "Custom Toolbar"}, "Eigene Leiste"},
            {{"QT_EXT::QtToolBarDialog", "< S E P A R A T O R >"}, "< T R E N N E R >"},
        };
        return texts.value({context, source});
    }
};

} // namespace

// Each test builds its own dialog, so no state passes from one to the next and the tests may run
// singly or in any order.
class TestQtToolBarDialog : public QObject
{
    Q_OBJECT
private slots:
    // An empty box means that the object lies directly in the grid, at cell, given as column, row,
    // column span and row span. QRect(1, 0, 3, 1) is thus column 1 of row 0, three columns wide.
    // For an object in a box only the membership is checked.
    void theFormHasItsTextsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QRect>("cell");
        // Stands in the rows with a box, where the test returns before it compares the cell.
        const QRect none;
        QTest::newRow("labels caption") << "label_4" << "Button labels:" << "" << QRect(0, 0, 1, 1);
        QTest::newRow("labels combo") << "cbButtonLabels" << "" << "" << QRect(1, 0, 3, 1);
        QTest::newRow("size caption") << "label_5" << "Button size:" << "" << QRect(0, 1, 1, 1);
        QTest::newRow("size combo") << "cbButtonSize" << "" << "" << QRect(1, 1, 1, 1);
        QTest::newRow("size note") << "label_6" << "Size and labels are for each toolbar" << "" << QRect(2, 1, 2, 1);
        QTest::newRow("items") << "label" << "Items" << "" << QRect(0, 2, 1, 1);
        QTest::newRow("tool bar box") << "hboxLayout" << "" << "" << QRect(1, 2, 3, 1);
        QTest::newRow("action tree") << "actionTree" << "" << "" << QRect(0, 3, 1, 3);
        QTest::newRow("tool bar list") << "toolBarList" << "" << "" << QRect(1, 3, 3, 1);
        QTest::newRow("current items") << "label_3" << "Current toolbar items" << "" << QRect(3, 4, 1, 1);
        QTest::newRow("arrow box") << "vboxLayout" << "" << "" << QRect(1, 5, 1, 1);
        QTest::newRow("current list") << "currentToolBarList" << "" << "" << QRect(3, 5, 1, 1);
        QTest::newRow("button box") << "hboxLayout1" << "" << "" << QRect(0, 6, 4, 1);
        QTest::newRow("toolbars") << "label_2" << "Toolbars" << "hboxLayout" << none;
        QTest::newRow("new") << "newButton" << "New" << "hboxLayout" << none;
        QTest::newRow("remove") << "removeButton" << "Remove" << "hboxLayout" << none;
        QTest::newRow("rename") << "renameButton" << "Rename" << "hboxLayout" << none;
        QTest::newRow("up") << "upButton" << "Up" << "vboxLayout" << none;
        QTest::newRow("left") << "leftButton" << "<-" << "vboxLayout" << none;
        QTest::newRow("right") << "rightButton" << "->" << "vboxLayout" << none;
        QTest::newRow("down") << "downButton" << "Down" << "vboxLayout" << none;
        QTest::newRow("restore all") << "defaultButton" << "Restore all" << "hboxLayout1" << none;
        QTest::newRow("ok") << "okButton" << "OK" << "hboxLayout1" << none;
        QTest::newRow("cancel") << "cancelButton" << "Cancel" << "hboxLayout1" << none;
        QTest::newRow("apply") << "applyButton" << "Apply" << "hboxLayout1" << none;
    }

    // Widgets in a box have their place in the box's order of the form.
    void theFormHasItsTextsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, box);
        QFETCH(QRect, cell);
        QtToolBarDialog dialog;
        // Searching for QObject finds layouts as well as widgets, since the table names both.
        QObject* object = dialog.findChild<QObject*>(name);
        QVERIFY(object);
        if (auto* label = qobject_cast<QLabel*>(object))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            QCOMPARE(button->text(), text);
        if (auto* toolButton = qobject_cast<QToolButton*>(object))
            QCOMPARE(toolButton->toolButtonStyle(), Qt::ToolButtonTextOnly);
        auto* layout = qobject_cast<QLayout*>(object);
        auto* grid = dialog.findChild<QGridLayout*>("gridLayout");
        // The boxes nested in the grid have no margins of their own; otherwise their contents
        // would be set in from the neighbouring cells.
        if (layout) {
            QCOMPARE(layout->spacing(), 6);
            QCOMPARE(layout->contentsMargins(), QMargins());
        }
        // QLayout derives from both QObject and QLayoutItem, so the cast picks the overload for
        // items. The grid knows only its direct items: a button inside a nested box gives -1,
        // which the next check relies on.
        const int index = layout ? grid->indexOf(static_cast<QLayoutItem*>(layout)) : grid->indexOf(qobject_cast<QWidget*>(object));
        if (!box.isEmpty()) {
            QCOMPARE(index, -1);
            QVERIFY(dialog.findChild<QLayout*>(box)->indexOf(qobject_cast<QWidget*>(object)) >= 0);
            return;
        }
        QVERIFY(index >= 0);
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // The grid reports row before column, while QRect takes x before y, hence the swapped
        // order.
        QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    }

    void theGridAndArrowButtonsAreSizedAsTheForm()
    {
        QtToolBarDialog dialog;
        auto* grid = dialog.findChild<QGridLayout*>("gridLayout");
        QCOMPARE(grid->spacing(), 6);
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
        // Minimum lets the four buttons grow to one common width in their column, and Fixed keeps
        // each at the height of its size hint.
        for (const char* name : {"upButton", "leftButton", "rightButton", "downButton"}) {
            const QSizePolicy policy = dialog.findChild<QWidget*>(name)->sizePolicy();
            QCOMPARE(policy.horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(policy.verticalPolicy(), QSizePolicy::Fixed);
        }
    }

    void theDialogOpensCentredWithItsTitleSizeAndChoices()
    {
        DialogBench bench;
        QtToolBarDialog* dialog = bench.dialog;
        QCOMPARE(dialog->objectName(), QStringLiteral("QtToolBarDialog"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Configure Toolbars"));
        // A style with large widgets may need more room than the form's size. Each dimension takes
        // the larger value, so a hint of 500 by 400 would give 500 by 464.
        const QSize size = QSize(487, 464).expandedTo(dialog->minimumSizeHint());
        QCOMPARE(dialog->size(), size);
        const QRect area = bench.window.geometry();
        // The halves are whole numbers, rounded down. For a parent area of 800 by 600 at 100, 80
        // and a dialog of 487 by 464, the offsets are 156 and 68 and the dialog stands at 256,
        // 148.
        QCOMPARE(dialog->pos(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                       area.top() + (area.height() - size.height()) / 2));
        // A hidden button that is enabled still answers click(), so the test of restoring can
        // press this one whether or not it shows.
        QVERIFY(bench.button("defaultButton")->isHidden());
        auto entries = [&](const char* combo) {
            QStringList result;
            auto* box = bench.find<QComboBox>(combo);
            for (int i = 0; i < box->count(); ++i)
                result << QStringLiteral("%1=%2").arg(box->itemText(i)).arg(box->itemData(i).toInt());
            return result;
        };
        // The numbers are the values of Qt::ToolButtonStyle. The last two entries stand in the
        // opposite order to the enum, so the style has to come from the item's data and not from
        // its index.
        QCOMPARE(entries("cbButtonLabels"),
                 (QStringList{"Icon only=0", "Text only=1", "Text below icon=3", "Text to the right=2"}));
        QCOMPARE(entries("cbButtonSize"), (QStringList{"Small=16", "Medium=24", "Large=32", "Largest=48"}));
        QVERIFY(bench.actionTree()->isHeaderHidden());
        // QTreeWidget numbers its columns from 1 when no header text is set, and this is that
        // number.
        QCOMPARE(bench.actionTree()->headerItem()->text(0), QStringLiteral("1"));
    }

    void aToolBarInsideAWindowCentresTheDialogOnItself()
    {
        DialogBench bench;
        // Centring happens in the constructor, as this dialog is not shown. It is declared after
        // the bench and so destroyed first; the tool bar, as its parent, would otherwise delete an
        // object on the stack.
        QtToolBarDialog dialog(bench.bar);
        // The geometry of a child widget is relative to its parent, so the corner must be mapped
        // to the screen before it can be compared with a top-level position.
        const QRect area(bench.bar->mapToGlobal(QPoint(0, 0)), bench.bar->size());
        QCOMPARE(dialog.pos(), QPoint(area.left() + (area.width() - dialog.width()) / 2,
                                      area.top() + (area.height() - dialog.height()) / 2));
    }

    void theTabOrderFollowsTheForm()
    {
        DialogBench bench;
        const QStringList expected{"actionTree",   "cbButtonLabels", "cbButtonSize", "newButton",
                                   "removeButton", "renameButton",   "toolBarList",  "upButton",
                                   "leftButton",   "rightButton",    "downButton",   "currentToolBarList",
                                   "defaultButton", "okButton",      "cancelButton", "applyButton"};
        QStringList order;
        QWidget* widget = bench.actionTree();
        // The focus chain is a ring that also holds widgets the form doesn't name, and those are
        // passed over. The limit of 200 steps ends the walk when an expected widget is missing,
        // and the comparison then fails.
        for (int step = 0; step < 200 && order.size() < expected.size(); ++step) {
            if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(order, expected);
    }

    void theSeparatorRowComesFirstAboveTheCategories()
    {
        DialogBench bench;
        QTreeWidget* tree = bench.actionTree();
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(0)->text(0), kSeparator);
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        // The bench names "Player" before "Extra", so the order of the categories does not follow
        // the order in which they were handed over.
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Extra"));
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("Player"));
        QVERIFY(tree->topLevelItem(2)->isExpanded());
        QCOMPARE(tree->topLevelItem(2)->childCount(), 3);
    }

    void mnemonicsAreLeftOutInBothLists()
    {
        DialogBench bench;
        QTreeWidgetItem* row = bench.treeRow("Website");
        QVERIFY(row);
        QCOMPARE(row->toolTip(0), QStringLiteral("Website"));
        bench.selectAction("Website");
        bench.click("rightButton");
        // The new row goes below the current one, which is row 0 after opening, and not to the end
        // of the list.
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "Website", "B", "C"}));
    }

    void aDefaultToolBarIsGreenWithItsLookSelectedAndCannotBeRemoved()
    {
        DialogBench bench;
        QListWidgetItem* row = bench.toolBarRow("T");
        QVERIFY(row);
        QCOMPARE(bench.toolBarList()->currentItem(), row);
        // Green marks a default tool bar. It can be neither renamed nor removed, so its row isn't
        // editable and both buttons are off, while New stays available.
        QCOMPARE(row->foreground().color(), QColor(Qt::darkGreen));
        QVERIFY(!(row->flags() & Qt::ItemIsEditable));
        // The boxes start from the look that the bench gave the tool bar: text only, and 24
        // pixels, which is the data of "Medium".
        QCOMPARE(bench.find<QComboBox>("cbButtonLabels")->currentText(), QStringLiteral("Text only"));
        QCOMPARE(bench.find<QComboBox>("cbButtonSize")->currentText(), QStringLiteral("Medium"));
        QVERIFY(!bench.button("removeButton")->isEnabled());
        QVERIFY(!bench.button("renameButton")->isEnabled());
        QVERIFY(bench.button("newButton")->isEnabled());
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "B", "C"}));
        QCOMPARE(bench.currentList()->currentRow(), 0);
    }

    void sizeAndLabelsShowAtOnceAndCancelPutsThemBack_data()
    {
        QTest::addColumn<bool>("applyFirst");
        QTest::newRow("cancel") << false;
        // Apply does not move the point that Cancel goes back to: even after 48 was applied,
        // Cancel gives the 24 from before the dialog opened.
        QTest::newRow("apply, then cancel") << true;
    }

    void sizeAndLabelsShowAtOnceAndCancelPutsThemBack()
    {
        QFETCH(bool, applyFirst);
        DialogBench bench;
        bench.choose("cbButtonSize", "Largest");
        bench.choose("cbButtonLabels", "Text below icon");
        // Checked before any button is clicked, since the preview acts on the real tool bar.
        QCOMPARE(bench.bar->iconSize(), QSize(48, 48));
        QCOMPARE(bench.bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        if (applyFirst)
            bench.click("applyButton");

        bench.click("cancelButton");
        QCOMPARE(bench.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(bench.bar->iconSize(), QSize(24, 24));
        QCOMPARE(bench.bar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }

    // Escape closes a QDialog through reject() without pressing the Cancel button. Only the button
    // puts the look back, so the size stays at 16 here where Cancel would return it to 24.
    void closingWithEscapeKeepsThePreviewedLook()
    {
        DialogBench bench;
        bench.choose("cbButtonSize", "Small");
        QTest::keyClick(bench.dialog, Qt::Key_Escape);
        QVERIFY(bench.dialog->isHidden());
        QCOMPARE(bench.bar->iconSize(), QSize(16, 16));
    }

    // New adds a row to the working copy and opens its editor at once; the QToolBar itself is made
    // by Apply.
    void aNewToolBarIsEditedInPlaceAndMadeOnApply()
    {
        DialogBench bench;
        bench.click("newButton");
        QListWidgetItem* row = bench.toolBarList()->currentItem();
        QCOMPARE(row->text(), QStringLiteral("Custom Toolbar"));
        QLineEdit* editor = bench.editor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Custom Toolbar"));
        bench.finishEditing("Jazz");
        QCOMPARE(row->text(), QStringLiteral("Jazz"));
        QVERIFY(bench.button("removeButton")->isEnabled());

        bench.choose("cbButtonSize", "Small");
        // The chosen size belongs to the new row, which is now current, so the tool bar "T" keeps
        // its own.
        QCOMPARE(bench.bar->iconSize(), QSize(24, 24));
        bench.selectAction("B");
        bench.click("rightButton");
        bench.click("applyButton");

        const QList<QToolBar*> bars = bench.manager->toolBars();
        QCOMPARE(bars.size(), 2);
        // Picks the tool bar that isn't the bench's, so the test does not depend on the order of
        // toolBars().
        QToolBar* jazz = bars.first() == bench.bar ? bars.last() : bars.first();
        QCOMPARE(jazz->windowTitle(), QStringLiteral("Jazz"));
        // The object name is numbered and doesn't follow the title "Jazz", so a later rename
        // cannot break the match with a saved state.
        QCOMPARE(jazz->objectName(), QStringLiteral("_Custom_Toolbar_1"));
        QCOMPARE(shown(jazz), QStringList{"B"});
        // After the first Apply the row must stand for the tool bar just made; if it still counted
        // as new, this click would make a third one.
        bench.click("applyButton");
        QCOMPARE(bench.manager->toolBars().size(), 2);
    }

    void renamingACustomToolBarRetitlesItOnApply()
    {
        DialogBench bench;
        QToolBar* mine = bench.full()->createToolBar("Mine");
        // "Mine" was made after the dialog had opened, so the lists have to be loaded again before
        // it has a row.
        bench.dialog->hide();
        bench.dialog->show();
        bench.selectToolBar("Mine");
        bench.click("renameButton");
        bench.finishEditing("Rock");
        QCOMPARE(bench.toolBarList()->currentItem()->text(), QStringLiteral("Rock"));
        QCOMPARE(mine->windowTitle(), QStringLiteral("Mine"));
        bench.click("okButton");
        QCOMPARE(bench.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(mine->windowTitle(), QStringLiteral("Rock"));
    }

    // An action can be in a tool bar once. With A current, adding C to A, B, C takes it from the
    // end and puts it below A, giving A, C, B; adding it again while it is current changes
    // nothing.
    void addingAnActionTheToolBarHasMovesItBelowTheCurrentRow()
    {
        DialogBench bench;
        QCOMPARE(bench.currentList()->currentRow(), 0);
        bench.doubleClickAction("C");
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "C", "B"}));
        QCOMPARE(bench.currentList()->currentItem()->text(), QStringLiteral("C"));
        bench.doubleClickAction("C");
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "C", "B"}));

        bench.selectAction(kSeparator);
        // Separators are exempt from that rule: each click adds another one below the current row,
        // and the new row becomes current.
        bench.click("rightButton");
        bench.click("rightButton");
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "C", kSeparator, kSeparator, "B"}));
        // The tool bar still has its old order, as nothing was applied yet. In the lists of
        // shown() a separator reads as "|".
        QCOMPARE(shown(bench.bar), (QStringList{"A", "B", "C"}));
        bench.click("applyButton");
        QCOMPARE(shown(bench.bar), (QStringList{"A", "C", "|", "|", "B"}));
    }

    // The current row travels with the moved action, so Up directly after Down restores the order.
    // Up is off in the first row and Down in the last.
    void upDownAndRemovingMoveTheCurrentRow()
    {
        DialogBench bench;
        QListWidget* list = bench.currentList();
        QVERIFY(!bench.button("upButton")->isEnabled());
        bench.click("downButton");
        QCOMPARE(bench.currentTexts(), (QStringList{"B", "A", "C"}));
        QCOMPARE(list->currentRow(), 1);
        bench.click("upButton");
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "B", "C"}));

        list->setCurrentRow(2);
        QVERIFY(!bench.button("downButton")->isEnabled());
        bench.click("leftButton");
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "B"}));
        // With the last row removed the one above becomes current, so Remove can be clicked again
        // without a new selection.
        QCOMPARE(list->currentRow(), 1);
        DialogBench::doubleClick(list, list->visualItemRect(list->item(0)));
        QCOMPARE(bench.currentTexts(), QStringList{"B"});
        bench.click("leftButton");
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->currentRow(), -1);
        for (const char* name : {"upButton", "downButton", "leftButton"})
            QVERIFY2(!bench.button(name)->isEnabled(), name);
        // Adding depends on the selection in the action tree and not on this list, so an empty
        // tool bar can be filled again.
        QVERIFY(bench.button("rightButton")->isEnabled());
        bench.click("okButton");
        QCOMPARE(shown(bench.bar), QStringList());
    }

    // A default widget can have only one place, so a widget action moves between tool bars instead
    // of being shared. Adding it to "Mine" also takes it out of the list of "Tools", within the
    // working copy. Blue marks such actions in both lists.
    void aWidgetActionLeavesTheListOfItsFormerToolBar()
    {
        DialogBench bench;
        auto* search = new QWidgetAction(&bench.window);
        search->setObjectName("search");
        search->setText("Search");
        search->setDefaultWidget(new QLineEdit);
        QToolBar* tools = bench.defaultToolBar("Tools", {search}, "Extra");
        QToolBar* mine = bench.full()->createToolBar("Mine");
        bench.dialog->hide();
        bench.dialog->show();
        QCOMPARE(bench.treeRow("Search")->foreground(0).color(), QColor(Qt::blue));

        bench.selectToolBar("Mine");
        bench.selectAction("Search");
        bench.click("rightButton");
        QCOMPARE(bench.currentTexts(), QStringList{"Search"});
        QCOMPARE(bench.currentList()->item(0)->foreground().color(), QColor(Qt::blue));
        bench.selectToolBar("Tools");
        QCOMPARE(bench.currentTexts(), QStringList());

        bench.click("okButton");
        // The list shows the text "Search", while shown() gives the object name "search".
        QCOMPARE(shown(mine), QStringList{"search"});
        QCOMPARE(shown(tools), QStringList());
        // The widget itself must have moved with its action, not just the entry in the list.
        QCOMPARE(search->defaultWidget()->parent(), mine);
    }

    void removingACustomToolBarDeletesItOnlyOnApplyOrOk_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("apply") << "applyButton" << true;
        QTest::newRow("ok") << "okButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
    }

    void removingACustomToolBarDeletesItOnlyOnApplyOrOk()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, deleted);
        DialogBench bench;
        // The guarded pointer turns null when the tool bar is deleted, which lets the test look
        // without touching freed memory.
        QPointer<QToolBar> mine = bench.full()->createToolBar("Mine");
        bench.dialog->hide();
        bench.dialog->show();
        bench.selectToolBar("Mine");
        QVERIFY(bench.button("removeButton")->isEnabled());
        bench.click("removeButton");
        QVERIFY(!bench.toolBarRow("Mine"));
        QVERIFY(!mine.isNull());

        bench.click(qPrintable(closeWith));
        // No pass of the event loop lies between the click and this check, so the tool bar must be
        // deleted directly; a deleteLater() would still be pending.
        QCOMPARE(mine.isNull(), deleted);
    }

    void aNewToolBarRemovedBeforeApplyIsNeverMade()
    {
        DialogBench bench;
        bench.click("newButton");
        // Without a text the offered name is kept, and the editor is closed before the row goes.
        bench.finishEditing();
        bench.click("removeButton");
        QCOMPARE(DialogBench::texts(bench.toolBarList()), QStringList{"T"});
        QCOMPARE(bench.toolBarList()->currentItem()->text(), QStringLiteral("T"));
        bench.click("okButton");
        QCOMPARE(bench.manager->toolBars(), QList<QToolBar*>{bench.bar});
    }

    // Hiding throws away both kinds of change, a removed action and a new tool bar. Showing loads
    // the lists from the manager again, so the Apply that follows has nothing left to change.
    void hidingDropsTheWorkingCopy()
    {
        DialogBench bench;
        bench.click("leftButton");
        bench.click("newButton");
        bench.finishEditing();
        bench.dialog->hide();
        QCOMPARE(bench.toolBarList()->count(), 0);
        QVERIFY(!bench.button("newButton")->isEnabled());

        bench.dialog->show();
        QCOMPARE(DialogBench::texts(bench.toolBarList()), QStringList{"T"});
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "B", "C"}));
        bench.click("applyButton");
        QCOMPARE(bench.manager->toolBars(), QList<QToolBar*>{bench.bar});
        QCOMPARE(shown(bench.bar), (QStringList{"A", "B", "C"}));
    }

    // The state differs from the default in three ways: a custom tool bar, a changed default tool
    // bar and a new row not yet applied. Restoring undoes them in the working copy, and OK then
    // deletes "Mine" and refills "T".
    void restoreAllGoesBackToTheDefaultLists()
    {
        DialogBench bench;
        QPointer<QToolBar> mine = bench.full()->createToolBar("Mine");
        bench.full()->setToolBar(bench.bar, {bench.c});
        bench.dialog->hide();
        bench.dialog->show();
        bench.click("newButton");
        bench.finishEditing();

        bench.click("defaultButton");
        QCOMPARE(DialogBench::texts(bench.toolBarList()), QStringList{"T"});
        QCOMPARE(bench.currentTexts(), (QStringList{"A", "B", "C"}));
        bench.click("okButton");
        QVERIFY(mine.isNull());
        QCOMPARE(shown(bench.bar), (QStringList{"A", "B", "C"}));
    }

    // With no manager there is nothing to edit, yet OK must still close the dialog as accepted.
    void withoutAManagerEveryButtonIsDisabled()
    {
        QtToolBarDialog dialog;
        dialog.show();
        for (const char* name :
             {"newButton", "removeButton", "renameButton", "upButton", "downButton", "leftButton", "rightButton"})
            QVERIFY2(!dialog.findChild<QAbstractButton*>(name)->isEnabled(), name);
        dialog.findChild<QAbstractButton*>("okButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aManagerSetWhileShownFillsTheLists()
    {
        DialogBench bench;
        ToolBarBench other;
        other.defaultToolBar("Other", {other.action("X")}, "Misc");
        // The dialog is visible, so the lists must be filled by this call and not wait for the
        // next show.
        bench.dialog->setToolBarManager(other.manager);
        QCOMPARE(DialogBench::texts(bench.toolBarList()), QStringList{"Other"});
        QCOMPARE(bench.currentTexts(), QStringList{"X"});
        // Also lets go of the other bench, which is destroyed before the bench that owns the
        // dialog.
        bench.dialog->setToolBarManager(nullptr);
        QCOMPARE(bench.toolBarList()->count(), 0);
    }

    void textsAreTranslatedInTheirOwnContexts()
    {
        GermanTexts german;
        // Installed before the bench is built, because the window title and the row texts are
        // looked up while the tool bar and the dialog are made.
        QCoreApplication::installTranslator(&german);
        DialogBench bench;
        QCOMPARE(bench.dialog->windowTitle(), QStringLiteral("Leisten einrichten"));
        QCOMPARE(bench.actionTree()->topLevelItem(0)->text(0), QStringLiteral("< T R E N N E R >"));
        QVERIFY(bench.treeRow("Spieler"));
        QCOMPARE(DialogBench::texts(bench.toolBarList()), QStringList{"Haupt"});
        bench.click("newButton");
        QCOMPARE(bench.toolBarList()->currentItem()->text(), QStringLiteral("Eigene Leiste"));
        bench.finishEditing();
        bench.click("applyButton");
        // Apply writes titles back from the list, so the tool bar must end with the translated
        // title that its row shows.
        QCOMPARE(bench.bar->windowTitle(), QStringLiteral("Haupt"));
        QCoreApplication::removeTranslator(&german);
    }
};

VELMORA_TEST_MAIN(TestQtToolBarDialog)
#include "test_qttoolbardialog.moc"
