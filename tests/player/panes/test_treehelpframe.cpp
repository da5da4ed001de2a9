/*
 * Loads the keyboard help page into TreeHelpFrame and checks the texts put into it, the single
 * load and the status messages handed to the window. Loading is asynchronous, so the tests that
 * read the loaded page attach a spy for the finished signal, call initPane and wait. Each test
 * builds its own frame, but the installed page is one file prepared by initTestCase, and the last
 * test moves it away for a moment.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/panes/treehelpframe.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTranslator>
#include <QWebFrame>

namespace {

const QString kPageName = QStringLiteral("key_help.html");
// Pasted unescaped into a script string, the first apostrophe would end the string and the rest
// would set the page title. The line break, double quotes and backslash would each need escaping
// too.
const QString kHostile = QStringLiteral("Filter'); document.title = 'taken'; ('\n\"line\" \\ end");

// A language file that gives one text quotes, a line break and script.
class HostileLanguage : public QTranslator
{
public:
    // A QTranslator that has loaded no file counts as empty, and installTranslator reports failure
    // for an empty one. This class makes its text in code, so it says that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string means "no translation" to Qt, which then falls back to the source text.
        // Thus only one entry changes and the others stay in English.
        return QByteArray(context) == "TreeHelpFrame" && QByteArray(source) == "Show filter box" ? kHostile
                                                                                                   : QString();
    }
};

QString installedPage()
{
    return StorageTest::installedFilesFolder() + QStringLiteral("/html/") + kPageName;
}

QString elementText(AppWebBrowser* view, const QString& id)
{
    return view->page()->mainFrame()->findFirstElement("#" + id).toPlainText();
}

} // namespace

// The Keyboard pane: its page is the installed one, loaded once, with the
// texts of the program's language put into it.
class TestTreeHelpFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made first
        // and the page must not be there yet.
        QVERIFY(QDir().mkpath(StorageTest::installedFilesFolder() + QStringLiteral("/html")));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_HTML_FOLDER "/") + kPageName, installedPage()));
        TestSupport::TempHome::setProgramFolder(StorageTest::installedProgramFolder());
    }

    void theFirstActivationLoadsThePageWithItsTexts()
    {
        TreeHelpFrame frame;
        // Attached before initPane, so the signal cannot be missed.
        QSignalSpy finished(frame.view(), &QT_EXT::WebBrowser::signal_PageLoadFinished);
        frame.initPane();
        QCOMPARE(frame.headerText(), QString("Keyboard Shortcuts"));
        QVERIFY(finished.wait());
        QCOMPARE(frame.view()->url(), QUrl::fromLocalFile(installedPage()));
        // Maps element ids to the expected English texts. The order of a QHash does not matter, as
        // each element is compared by itself.
        const QHash<QString, QString> texts = {
            {"idShowFilterBox", "Show filter box"},   {"idShowSearchBox", "Show search box"},
            {"idNextStream", "Next stream"},          {"idPrevStream", "Previous stream"},
            {"idRefresh", "Refresh"},                 {"idVolumeMute", "Toggle volume mute"},
            {"idLowerVolume", "Lower volume"},        {"idIncVolume", "Increase volume"},
            {"idPlayStation", "Start playing"},       {"idClearFilter", "Clear filter"},
            {"idRecord", "Start recording"},          {"idShowTopPresets", "Show top resets menu"},
            {"idShowRecentlyPlayed", "Show recently played menu"},
        };
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            QCOMPARE(elementText(frame.view(), it.key()), it.value());
        QCOMPARE(frame.browser(), frame.view());
    }

    void aSecondActivationLoadsNothing()
    {
        TreeHelpFrame frame;
        QSignalSpy finished(frame.view(), &QT_EXT::WebBrowser::signal_PageLoadFinished);
        frame.initPane();
        QVERIFY(finished.wait());
        // Attached after the first load has finished, so it counts only a load begun by the second
        // activation.
        QSignalSpy started(frame.view(), &QWebView::loadStarted);
        frame.initPane();
        QVERIFY(!frame.view()->isLoading());
        QCOMPARE(started.count(), 0);
        QVERIFY(frame.view()->isPageLoaded());
        QVERIFY(frame.isInitialized());
    }

    void languageTextsCannotBreakOrAddScript()
    {
        HostileLanguage language;
        // Installed before the frame exists and removed once the page is loaded, so the text is
        // there whenever the frame asks for it.
        QCoreApplication::installTranslator(&language);
        TreeHelpFrame frame;
        QSignalSpy finished(frame.view(), &QT_EXT::WebBrowser::signal_PageLoadFinished);
        frame.initPane();
        QVERIFY(finished.wait());
        QCoreApplication::removeTranslator(&language);
        const QString title = frame.view()->title();
        // textContent returns the stored text with its line break, whereas elementText follows the
        // rendering, which can fold white space.
        QCOMPARE(frame.view()->page()->mainFrame()->evaluateJavaScript(
                         "document.getElementById('idShowFilterBox').textContent").toString(),
                 kHostile);
        QVERIFY(title != QString("taken"));
        QCOMPARE(elementText(frame.view(), "idRecord"), QString("Start recording"));
    }

    void theLoadShowsLoadingThenTheStoredStatusText()
    {
        RecordingWindow window;
        TreeHelpFrame frame;
        QStringList textsAtStart;
        // -1 tells "the load never started" apart from "nothing restored yet", which is 0.
        int restoredAtStart = -1;
        connect(frame.view(), &QT_EXT::WebBrowser::signal_PageLoadStarted, this, [&] {
            textsAtStart = window.statusTexts;
            restoredAtStart = window.statusTextRestored;
        });
        QSignalSpy finished(frame.view(), &QT_EXT::WebBrowser::signal_PageLoadFinished);
        frame.initPane();
        QVERIFY(finished.wait());
        QCOMPARE(textsAtStart, QStringList({"Loading..."}));
        QCOMPARE(window.statusTimeouts.first(), 0);
        QCOMPARE(restoredAtStart, 0);
        // A lower bound, because the status text may be restored more than once.
        QVERIFY(window.statusTextRestored >= 1);
    }

    void theFirstActivationPassesThePagesStatusMessagesOn()
    {
        RecordingWindow window;
        TreeHelpFrame frame;
        // Sent before the first activation, this message must not reach the window; passing
        // messages on begins with initPane.
        emit frame.view()->page()->statusBarMessage("before");
        frame.initPane();
        QVERIFY(frame.isInitialized());
        emit frame.view()->page()->statusBarMessage("after");
        QVERIFY(window.statusTexts.contains("after"));
        QVERIFY(!window.statusTexts.contains("before"));
    }

    void aMissingPageLeavesAnEmptyPage()
    {
        QVERIFY(QFile::rename(installedPage(), installedPage() + ".away"));
        TreeHelpFrame frame;
        frame.initPane();
        // Put back before the checks, because a failing check leaves the function at once and the
        // page would stay away.
        QVERIFY(QFile::rename(installedPage() + ".away", installedPage()));
        QVERIFY(!frame.view()->isLoading());
        QCOMPARE(frame.view()->page()->mainFrame()->toPlainText(), QString());
        QCOMPARE(frame.headerText(), QString("Keyboard Shortcuts"));
    }
};

VELMORA_TEST_MAIN(TestTreeHelpFrame)
#include "test_treehelpframe.moc"
