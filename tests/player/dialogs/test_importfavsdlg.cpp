#include "player/dialogs/importfavsdlg.h"
#include "player/storage/appsettings.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using TestSupport::ModalBoxHelper;

// The import dialog offers lists and databases from the Database folder.
class TestImportFavsDlg : public QObject
{
    Q_OBJECT
private slots:
    void browseOffersListsAndDatabasesFromTheDatabaseFolder()
    {
        // The dialog takes only a file that exists.
        QTemporaryDir folder;
        const QString path = folder.filePath("presets_home.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ImportFavsDlg dialog;
        ModalBoxHelper boxes;
        boxes.answerFileDialog(path);
        dialog.findChild<QPushButton*>("btBrowse")->click();
        QCOMPARE(dialog.filePath(), path);
        QCOMPARE(boxes.fileDialogs().size(), 1);
        const ModalBoxHelper::FileDialog shown = boxes.fileDialogs().first();
        QCOMPARE(shown.nameFilters, (QStringList{"(XML files) *.xml", "(DB Files) *.sqlite"}));
        QCOMPARE(shown.directory, AppSettings::instance().databaseFolder());
    }

    void aCancelledBrowseKeepsTheTypedPath()
    {
        ImportFavsDlg dialog;
        dialog.setFilePath(" /tmp/fav.xml ");
        ModalBoxHelper boxes;
        boxes.answerFileDialog(QString());
        dialog.findChild<QPushButton*>("btBrowse")->click();
        QCOMPARE(dialog.filePath(), QString("/tmp/fav.xml"));
    }
};

VELMORA_TEST_MAIN(TestImportFavsDlg)
#include "test_importfavsdlg.moc"
