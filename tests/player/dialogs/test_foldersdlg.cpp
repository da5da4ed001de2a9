#include "player/dialogs/foldersdlg.h"
#include "tests/support/testmain.h"

#include <QListWidget>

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
        dialog.folderList()->item(1)->setText(typed);
        const QMap<QString, QString> expected =
            renamedTo.isEmpty() ? QMap<QString, QString>() : QMap<QString, QString>{{"Jazz", renamedTo}};
        QCOMPARE(dialog.renamedFolders(), expected);
    }
};

VELMORA_TEST_MAIN(TestFoldersDlg)
#include "test_foldersdlg.moc"
