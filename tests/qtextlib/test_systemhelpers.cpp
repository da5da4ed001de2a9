/*
 * Checks the helpers that reach outside the program: autostart entries, starting programs, opening
 * addresses, windows, popup menus and waiting. The effects are real where they can be observed,
 * such as a desktop file or a file made by "touch". Addresses go to m_catcher, which all tests
 * share and cleanup() empties after each one. Menus block while they are open, so a timer set
 * beforehand plays the user.
 */
#include "qtextlib/systemhelpers.h"
#include "platform/win/autostart.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

class TestSystemHelpers : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_catcher.opened.clear(); }

    void autoStartWritesAndRemovesTheEntry()
    {
        QVERIFY(!QT_EXT::isAutoStart("Velmora", "/opt/velmora/velmora"));
        QT_EXT::setAutoStart("Velmora", "/opt/velmora/velmora", QString(), true);
        // The other path makes no difference: here the entry's name alone decides the answer.
        QVERIFY(QT_EXT::isAutoStart("Velmora", "/somewhere/else"));
        QFile entry(Win::autostartFolder() + "/Velmora.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The line breaks on both sides make this match the whole Exec line, quotes included.
        QVERIFY(entry.readAll().contains("\nExec=\"/opt/velmora/velmora\"\n"));
        QT_EXT::setAutoStart("Velmora", "/opt/velmora/velmora", QString(), false);
        QVERIFY(!QT_EXT::isAutoStart("Velmora", "/opt/velmora/velmora"));
    }

    void autoStartArgumentsBecomeSeparateWords()
    {
        // The argument string is split at spaces outside quotes, and each word is then quoted
        // separately. A name of its own keeps this entry apart from "Velmora", which the test
        // above expects to be absent at first.
        QT_EXT::setAutoStart("Args", "/p", "/tray \"two words\"", true);
        QFile entry(Win::autostartFolder() + "/Args.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("\nExec=\"/p\" \"/tray\" \"two words\"\n"));
    }

    void linuxAnswersAsTheNewestWindows()
    {
        QString name;
        int code = 0;
        QCOMPARE(QT_EXT::windowsVersionName(&name, &code), 2);
        QCOMPARE(code, 10);
        QCOMPARE(name, QString::fromUtf8("Microsoft\u00ae Windows 8(TM) "));
        // The name is optional: a null pointer skips it and the code is still filled in.
        QCOMPARE(QT_EXT::windowsVersionName(nullptr, &code), 2);
        QCOMPARE(QT_EXT::windowsVersion(), 10);
        // True just for a 32-bit build running on a 64-bit x86 processor; a 64-bit build gives
        // false from the pointer size alone.
        QCOMPARE(QT_EXT::isWow64(), sizeof(void*) == 4 && QSysInfo::currentCpuArchitecture() == "x86_64");
    }

    void bringToFrontShowsAndActivatesTheWindow()
    {
        QWidget window;
        QT_EXT::bringToFront(&window);
        QVERIFY(window.isVisible());
        // The window system activates a window some time after the request, so this polls instead
        // of checking once.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void runStartsTheProgramWithEachArgumentWhole()
    {
        QTemporaryDir folder;
        // Spaces, "$HOME" and quotes would be split or expanded if the call went through a shell;
        // the file then wouldn't get exactly this name.
        const QString path = folder.filePath("two words $HOME 'q'");
        QVERIFY(QT_EXT::runElevated("touch", {path}, false));
        // The call doesn't wait for the program to finish, so the file may appear a little later.
        QTRY_VERIFY(QFileInfo::exists(path));
        QVERIFY(!QT_EXT::runElevated("no-such-program-here", {}, false));
    }

    void openUrlOpensOnlyWebAndMailAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://127.0.0.1/station" << true;
        QTest::newRow("https") << "https://127.0.0.1/" << true;
        QTest::newRow("mailto") << "mailto:someone@example.invalid" << true;
        // QUrl lowers the case of a scheme, so this row matches "http" and compares equal below.
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1/" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("network share") << "smb://127.0.0.1/share" << false;
        QTest::newRow("no scheme") << "/usr/bin/xterm" << false;
    }

    void openUrlOpensOnlyWebAndMailAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QT_EXT::openUrl(url);
        QCOMPARE(m_catcher.opened.size(), opened ? 1 : 0);
        // first() needs a list that isn't empty, so it is read only for rows that expect an
        // opening.
        if (opened)
            QCOMPARE(m_catcher.opened.first(), QUrl(url));
    }

    void openLocalFileOpensTheFileAddressOfThePath()
    {
        // Pasted into an address as plain text, "#" would start a fragment and "?" a query;
        // reading the path back shows that they were encoded.
        QT_EXT::openLocalFile("/music/My Show #1?.mp3");
        QCOMPARE(m_catcher.opened.size(), 1);
        QCOMPARE(m_catcher.opened.first().scheme(), QString("file"));
        QCOMPARE(m_catcher.opened.first().toLocalFile(), QString("/music/My Show #1?.mp3"));
    }

    void popupMenuReturnsTheChosenActionAtThePosition()
    {
        QAction first("First");
        QAction second("Second");
        QPoint shownAt;
        // Has to be queued before the call below, which returns only once the menu has closed.
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // Read while the menu is open, as the position is compared after it has gone.
            shownAt = menu->pos();
            menu->setActiveAction(&second);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QCOMPARE(QT_EXT::popupMenuAtCursor({&first, &second}, nullptr, 120, 80), &second);
        QCOMPARE(shownAt, QPoint(120, 80));
    }

    void popupMenuClosedWithoutChoiceReturnsNull()
    {
        QAction only("Only");
        QTimer::singleShot(50, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        QCOMPARE(QT_EXT::popupMenuAtCursor({&only}, nullptr, -1, -1), static_cast<QAction*>(nullptr));
    }

    void waitSleepsInWholeSteps()
    {
        QElapsedTimer clock;
        clock.start();
        QT_EXT::waitMilliseconds(150, false);
        // The wait is rounded up to whole steps: 150 ms takes about 200, with 5 ms left for clock
        // tolerance.
        QVERIFY(clock.elapsed() >= 195);
        clock.restart();
        QT_EXT::waitMilliseconds(0, true);
        QT_EXT::waitMilliseconds(-5, true);
        // Zero and negative times together take less than one step, so neither waits.
        QVERIFY(clock.elapsed() < 95);
    }

    void waitProcessesEventsWhenAsked()
    {
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        QT_EXT::waitMilliseconds(100, false);
        // The timer is due at once but needs the event loop, which a wait with false doesn't run.
        QVERIFY(!fired);
        QT_EXT::waitMilliseconds(100, true);
        QVERIFY(fired);
    }

private:
    // Schemes that openUrl() must refuse are listed too, so that one let through would be recorded
    // and fail its row.
    TestSupport::UrlCatcher m_catcher{{"http", "https", "mailto", "file", "ftp", "javascript", "smb"}};
};

VELMORA_TEST_MAIN(TestSystemHelpers)
#include "test_systemhelpers.moc"
