/*
 * Checks how folders are renamed in the dialog, either in the list row itself or through the edit
 * field under the list. Tests fill the list with setFolders(), make the changes and compare
 * renamedFolders(), a map from the old name to the new one. The field's cases are written as lists
 * of step strings, which takeSteps() turns into selections, typing and button clicks. Folders
 * whose name ends up empty or as it was must be absent from the map.
 */
#include "player/dialogs/foldersdlg.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace FoldersTest {

using Renames = QMap<QString, QString>;

// Steps as a user takes them: "select X", "type X", "Update", "OK".
void takeSteps(FoldersDlg& dialog, const QStringList& steps)
{
    // A step that fits none of the forms is skipped without a message, so a misspelt one shows
    // only through the final comparison.
    auto* folder = dialog.findChild<QLineEdit*>("teFolder");
    for (const QString& step : steps) {
        // "select " is 7 characters long, so mid(7) leaves the name; "type " has 5. The search
        // goes by the row's present text, so a renamed folder must be selected by its new name. If
        // none matches, value(0) is null and no row becomes current.
        if (step.startsWith("select "))
            dialog.folderList()->setCurrentItem(dialog.folderList()->findItems(step.mid(7), Qt::MatchExactly).value(0));
        else if (step.startsWith("type "))
            folder->setText(step.mid(5));
        else if (step == "Update")
            dialog.findChild<QPushButton*>("btUpdate")->click();
        else if (step == "OK")
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
}

} // namespace FoldersTest

using namespace FoldersTest;

// The folders dialog answers only the folders the user gave a new name.
class TestFoldersDlg : public QObject
{
    Q_OBJECT
private slots:
    void onlyFoldersWithANewNameAreRenamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamedTo");
        QTest::newRow("new name") << "Smooth Jazz" << "Smooth Jazz";
        // Blanks around the name are cut off, which also turns the "emptied" row's three blanks
        // into no name at all.
        QTest::newRow("blanks around") << "  Bebop " << "Bebop";
        QTest::newRow("unchanged") << "Jazz" << "";
        QTest::newRow("emptied") << "   " << "";
    }
    void onlyFoldersWithANewNameAreRenamed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, renamedTo);
        FoldersDlg dialog;
        dialog.setFolders({"Rock", "Jazz"});
        QCOMPARE(dialog.folderList()->count(), 2);
        QVERIFY(dialog.folderList()->item(1)->flags() & Qt::ItemIsEditable);
        // Sets the row's text directly, as an edit in place would; row 1 is "Jazz" because the
        // list keeps the order given.
        dialog.folderList()->item(1)->setText(typed);
        const QMap<QString, QString> expected =
            renamedTo.isEmpty() ? QMap<QString, QString>() : QMap<QString, QString>{{"Jazz", renamedTo}};
        QCOMPARE(dialog.renamedFolders(), expected);
    }

    void theFormHasItsControls()
    {
        FoldersDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Folders"));
        QCOMPARE(dialog.size(), QSize(301, 252));
        QCOMPARE(dialog.findChild<QPushButton*>("btUpdate")->text(), QString("Update"));
        for (const char* name : {"lwFolders", "teFolder", "line", "buttonBox"})
            QVERIFY2(dialog.findChild<QWidget*>(name), name);
    }

    void aNameTypedUnderTheListRenamesTheCurrentFolder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Renames>("renamed");
        // OK must take over a name still waiting in the field, even though Update was not pressed.
        QTest::newRow("OK without Update") << QStringList({"select Jazz", "type Smooth Jazz", "OK"})
                                           << Renames{{"Jazz", "Smooth Jazz"}};
        QTest::newRow("Update, then another folder")
            << QStringList({"select Jazz", "type Bebop", "Update", "select Rock", "OK"}) << Renames{{"Jazz", "Bebop"}};
        // The key stays the name given to setFolders(): Jazz to Bebop to Swing is reported as Jazz
        // to Swing, with no entry for Bebop.
        QTest::newRow("renamed twice") << QStringList({"select Jazz", "type Bebop", "Update", "type Swing", "OK"})
                                       << Renames{{"Jazz", "Swing"}};
        QTest::newRow("emptied") << QStringList({"select Jazz", "type ", "Update", "OK"}) << Renames();
        // Going back to the first name cancels the rename, so the entry for Bebop must vanish and
        // not become Jazz to Jazz.
        QTest::newRow("old name given back")
            << QStringList({"select Jazz", "type Bebop", "Update", "type Jazz", "OK"}) << Renames();
        QTest::newRow("only selected") << QStringList({"select Jazz", "select Rock", "OK"}) << Renames();
    }
    void aNameTypedUnderTheListRenamesTheCurrentFolder()
    {
        QFETCH(QStringList, steps);
        QFETCH(Renames, renamed);
        FoldersDlg dialog;
        dialog.setFolders({"Rock", "Jazz", "Pop"});
        // Shown first, as isVisible() would otherwise be false from the start and the check after
        // the steps would prove nothing.
        dialog.show();
        takeSteps(dialog, steps);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.renamedFolders(), renamed);
    }

    // Typed under the list and in place: both count.
    void bothWaysOfRenamingCount()
    {
        FoldersDlg dialog;
        dialog.setFolders({"Rock", "Jazz", "Pop"});
        dialog.folderList()->item(2)->setText("Chart Pop");
        takeSteps(dialog, {"select Jazz"});
        // Selecting a folder puts its name into the field, so what is typed next replaces that
        // name.
        QCOMPARE(dialog.findChild<QLineEdit*>("teFolder")->text(), QString("Jazz"));
        takeSteps(dialog, {"type Bebop", "Update"});
        QCOMPARE(dialog.renamedFolders(), (Renames{{"Jazz", "Bebop"}, {"Pop", "Chart Pop"}}));
    }
};

VELMORA_TEST_MAIN(TestFoldersDlg)
#include "test_foldersdlg.moc"
