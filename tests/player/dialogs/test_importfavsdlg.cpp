/*
 * Checks that the import dialog takes OK only with a file named, and what its Browse button
 * offers. The first test sets the path directly and presses OK; the second lets ModalBoxHelper
 * answer the file dialog and then looks at the title, folder, options and filters it was opened
 * with. A chosen path must replace the text in the field, and a cancelled choice must leave it
 * alone.
 */
#include "player/dialogs/importfavsdlg.h"
#include "player/storage/appsettings.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using TestSupport::ModalBoxHelper;

// The import dialog asks for a list or a database, by default from the
// Database folder, and takes OK only with a file named.
class TestImportFavsDlg : public QObject
{
    Q_OBJECT
private slots:
    void anEmptyFieldKeepsTheDialogOpen()
    {
        ImportFavsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QString("Import"));
        QCOMPARE(dialog.findChild<QPushButton*>("btBrowse")->text(), QString("Browse..."));
        dialog.show();
        // Blanks alone count as no name: OK leaves the dialog open and fileName() is empty.
        dialog.setFilePath("   ");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.fileName().isEmpty());

        dialog.setFilePath(" /tmp/favs.sqlite ");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The blanks around the path are cut off; the test doesn't create the file, it only names
        // it.
        QCOMPARE(dialog.fileName(), QString("/tmp/favs.sqlite"));
    }

    // Chosen or cancelled, the field ends with the focus.
    void browseOffersListsAndDatabasesFromTheDatabaseFolder_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browseOffersListsAndDatabasesFromTheDatabaseFolder()
    {
        QFETCH(bool, choose);
        // The file dialog takes only a file that exists.
        QTemporaryDir folder;
        const QString path = folder.filePath("presets_home.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ImportFavsDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.setFilePath("typed.xml");
        // Puts the focus on the button first, so the check below shows that it went to the field
        // afterwards.
        dialog.findChild<QPushButton*>("btBrowse")->setFocus();
        ModalBoxHelper boxes;
        // The answer must be set up before the click, because the click doesn't return until the
        // file dialog is closed. A null string stands for Cancel.
        boxes.answerFileDialog(choose ? path : QString());

        dialog.findChild<QPushButton*>("btBrowse")->click();

        auto* field = dialog.findChild<QLineEdit*>("teFile");
        // A chosen path appears with the platform's own separators; after Cancel the typed name is
        // still there.
        QCOMPARE(field->text(), choose ? QDir::toNativeSeparators(path) : QString("typed.xml"));
        QCOMPARE(dialog.focusWidget(), field);
        QCOMPARE(boxes.fileDialogs().size(), 1);
        const ModalBoxHelper::FileDialog shown = boxes.fileDialogs().first();
        QCOMPARE(shown.title, QString("Import"));
        QCOMPARE(shown.directory, AppSettings::instance().databaseFolder());
        QVERIFY(shown.options.testFlag(QFileDialog::DontResolveSymlinks));
        // The first filter lists both kinds; every XML file shows.
        QCOMPARE(shown.nameFilters.value(0), QString("XML and DB files (*.xml *.sqlite)"));
        QCOMPARE(shown.nameFilters.size(), 3);
    }
};

VELMORA_TEST_MAIN(TestImportFavsDlg)
#include "test_importfavsdlg.moc"
