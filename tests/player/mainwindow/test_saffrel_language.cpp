/*
 * Checks the main window's language menu and its handling of a newly found version. Cases write
 * language files into the languages folder before they build a window, and a local HTTP server
 * takes the place of the web site through a shared ini setting. Modal boxes and dialogs are
 * answered by a helper that must be set up before the action that opens them. The folder is
 * emptied before each case, and the stored language, the loaded texts, the checked version and the
 * recorded requests are reset after it.
 */
#include "player/dialogs/newversiondlg.h"
#include "player/dialogs/popupwidget.h"
#include "player/storage/clangmanager.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSystemTrayIcon>

using TestSupport::HttpRoute;
using TestSupport::ModalBoxHelper;

namespace {

const QByteArray kWhatsNew = "<html><body><div><h2>Version 1.81</h2><p>Faster start.</p></div></body></html>";

// Each line of the texts pairs a source text with its translation, as in "Exit|Beenden". A failing
// QVERIFY here returns only from this function: the case is marked as failed but its caller runs
// on.
void writeLanguage(const QString& name, const QByteArray& texts)
{
    QVERIFY(StorageTest::writeFile(AppSettings::instance().languageFilePath(name), texts));
}

QStringList entries(const QMenu* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names << WindowTesting::plainText(action);
    return names;
}

// What the new-version dialogs showed; each is cancelled.
struct ShownDialogs
{
    // Both lists grow together, so equal indexes belong to the same dialog and the length tells
    // how many were shown.
    QStringList titles;
    QStringList texts;
};

// The handler keeps a reference to shown, which must therefore live as long as a dialog can still
// open.
void watchNewVersionDialog(ModalBoxHelper& helper, ShownDialogs& shown)
{
    helper.onDialog("NewVersionDlgClass", [&shown](QDialog* dialog) {
        auto* found = static_cast<NewVersionDlg*>(dialog);
        shown.titles << found->windowTitle();
        shown.texts << found->lblInfo->text();
        // Closes the modal dialog; without this the slot that opened it would not return to the
        // case.
        found->btCancel->click();
    });
}

} // namespace

// The language menu of the View menu, and what the window does with a
// version the update check found.
class TestSaffrelLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useInstalledProgram();
        QVERIFY(m_site.start());
        m_site.route("/velmora/whatsnew.html", HttpRoute::text(kWhatsNew, "text/html"));
        // The server has to be started first, because its address goes into this setting. The sync
        // writes the file at once, so that settings objects opened later read the new address.
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        shared.setValue("Services/WebSite", m_site.url().toString());
        shared.sync();
    }
    // Removes the files of the case before. The case without a language menu relies on this, as
    // does the exact count of entries.
    void init() { QDir(AppSettings::instance().languagesFolder()).removeRecursively(); }
    void cleanup()
    {
        // The settings and the language manager are single shared objects, and cleanup runs after
        // a failed case too, so no language or seen version leaks into the next one.
        AppSettings::instance().SetLangFile(QString());
        AppSettings::instance().SetCheckedVersion(QString());
        CLangManager::instance().load(QString());
        m_site.clearRequests();
    }

    void theMenuOffersEachLanguageFileAndEnglishLast()
    {
        writeLanguage("German.lng", "Exit|Beenden\n");
        writeLanguage("French.lng", "Exit|Quitter\n");
        Saffrel window;
        QMenu* menu = window.languageMenu();
        QVERIFY(menu);
        QCOMPARE(WindowTesting::plainText(menu->menuAction()), QString("Language"));
        QCOMPARE(menu->statusTip(), QString("Select your preferred language"));
        QVERIFY(window.menu_View->actions().contains(menu->menuAction()));
        const QStringList names = entries(menu);
        QCOMPARE(names.size(), 3);
        // The order of the two file entries is left open, so they are compared as a set. Only the
        // place of English, at the end, is fixed.
        QCOMPARE(QSet<QString>(names.begin(), names.begin() + 2), (QSet<QString>{"German", "French"}));
        QCOMPARE(names.last(), QString("English"));
        for (QAction* action : menu->actions()) {
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            // No language has been chosen in this case, so English is the checked entry.
            QCOMPARE(action->isChecked(), action->text() == "English");
            // The action's data is an index into languageFiles(): the entry "German" must lead to
            // "German.lng". English has such a file name too, although no file was written for it.
            QCOMPARE(window.languageFiles().at(action->data().toInt()), action->text() + ".lng");
        }
        QVERIFY(!menu->icon().isNull());
    }

    void withoutLanguageFilesThereIsNoMenu()
    {
        Saffrel window;
        QVERIFY(!window.languageMenu());
        QVERIFY(!WindowTesting::menuEntries(window.menu_View).contains("Language"));
    }

    // Also the checked entry is stored and loaded again.
    void aChosenLanguageIsStoredLoadedAndOffersTheRestart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("exitText");
        QTest::newRow("another language") << "French" << "Quitter";
        QTest::newRow("the checked one") << "English" << "Exit";
    }
    void aChosenLanguageIsStoredLoadedAndOffersTheRestart()
    {
        QFETCH(QString, language);
        QFETCH(QString, exitText);
        writeLanguage("German.lng", "Exit|Beenden\n");
        writeLanguage("French.lng", "Exit|Quitter\n");
        Saffrel window;
        // Loads German behind the window's back, so that choosing the already checked English has
        // a visible effect: "Exit" must turn from "Beenden" back to "Exit". Without this line that
        // row would pass even if nothing were loaded.
        CLangManager::instance().load(AppSettings::instance().languageFilePath("German.lng"));
        QAction* chosen = nullptr;
        for (QAction* action : window.languageMenu()->actions()) {
            if (action->text() == language)
                chosen = action;
        }
        QVERIFY(chosen);
        ModalBoxHelper helper;
        chosen->trigger();
        QCOMPARE(AppSettings::instance().GetLangFile(), language + ".lng");
        QCOMPARE(CLangManager::instance().translate("Exit"), exitText);
        // Comparing the whole list also proves that the restart question comes only once.
        QCOMPARE(helper.texts(), QStringList{Saffrel::restartText() + "\n\nContinue?"});
        for (QAction* action : window.languageMenu()->actions())
            QCOMPARE(action->isChecked(), action == chosen);
    }

    void aFoundVersionIsShownOnceUnlessAsked_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("dialog");
        // An automatic check stays silent for a seen version. For a new one it gives a notice if
        // the tray icon is shown, and the dialog otherwise. A check the user asked for leads to
        // the dialog in both its rows, seen or new.
        QTest::newRow("automatic, seen") << false << "1.81" << false << false << false;
        QTest::newRow("automatic, seen, tray") << false << "1.81" << true << false << false;
        QTest::newRow("automatic, new, tray") << false << "1.79" << true << true << false;
        QTest::newRow("automatic, new, no tray") << false << "1.79" << false << false << true;
        QTest::newRow("asked, seen") << true << "1.81" << false << false << true;
        QTest::newRow("asked, new, tray") << true << "" << true << false << true;
    }
    void aFoundVersionIsShownOnceUnlessAsked()
    {
        QFETCH(bool, manual);
        QFETCH(QString, checked);
        QFETCH(bool, tray);
        QFETCH(bool, notice);
        QFETCH(bool, dialog);
        AppSettings::instance().SetCheckedVersion(checked);
        Saffrel window;
        // Without a system tray the window's icon stays hidden.
        if (tray)
            window.trayIcon()->show();
        ModalBoxHelper helper;
        ShownDialogs shown;
        watchNewVersionDialog(helper, shown);
        window.slot_newVersion("1.81", "<p>Faster start.</p>", manual);
        QCOMPARE(shown.titles, dialog ? QStringList{"New Version Found"} : QStringList{});
        if (dialog)
            QCOMPARE(shown.texts, QStringList{"<p>Faster start.</p>"});
        // Only the dialog stores 1.81 as seen. After a mere notice the setting stays at 1.79, so
        // the version still counts as new.
        QCOMPARE(AppSettings::instance().GetCheckedVersion(), dialog ? QString("1.81") : checked);
        PopupWidget* popup = window.popupWidget();
        QCOMPARE(popup != nullptr, notice);
        if (notice) {
            QCOMPARE(popup->titleText(), QString("<html><b>New Version Available</b></html>"));
            QCOMPARE(popup->text(), QString("1.81"));
            // This number is what a click on the notice hands back; the next case shows that 1
            // starts a check and 2 does not.
            QCOMPARE(popup->identifier(), 1);
        }
    }

    // The notice of a new version and the menu command fetch the page again
    // and show the dialog, also for a version seen before.
    void aClickOnTheVersionNoticeOrTheCommandChecksAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("checks");
        QTest::newRow("notice 1") << "notice 1" << true;
        QTest::newRow("another notice") << "notice 2" << false;
        QTest::newRow("menu command") << "command" << true;
    }
    void aClickOnTheVersionNoticeOrTheCommandChecksAgain()
    {
        QFETCH(QString, how);
        QFETCH(bool, checks);
        // With 1.81 already seen, an automatic check would show nothing. A dialog therefore proves
        // that the click or the command counts as asked for.
        AppSettings::instance().SetCheckedVersion("1.81");
        Saffrel window;
        window.trayIcon()->show();
        ModalBoxHelper helper;
        ShownDialogs shown;
        watchNewVersionDialog(helper, shown);
        if (how == "command") {
            window.actionCheck_for_new_version->trigger();
        } else {
            window.showPopupMessage("1.81", "New Version Available", 60000, how == "notice 1" ? 1 : 2);
            // Emits the popup's signal with its own identifier instead of simulating a mouse
            // click.
            emit window.popupWidget()->signal_Clicked(window.popupWidget()->identifier());
        }
        // Requests are cleared after each case, so this counts only those made here. There is no
        // waiting: the fetch and the dialog must be finished when the trigger or the signal
        // returns.
        QCOMPARE(m_site.requests().size(), checks ? 1 : 0);
        QCOMPARE(shown.titles, checks ? QStringList{"New Version Found"} : QStringList{});
        if (checks)
            QVERIFY(shown.texts.first().contains("Faster start."));
    }

private:
    TestSupport::LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestSaffrelLanguage)
#include "test_saffrel_language.moc"
