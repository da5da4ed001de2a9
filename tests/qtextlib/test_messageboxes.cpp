/*
 * Drives the message box, timed question and file dialog functions through real Qt windows and
 * checks what was shown and returned. The calls block while a window is open, so a test sets up
 * its answer first, in one of two ways: a ModalBoxHelper that answers and records the windows, or
 * whenBoxShows() and single-shot timers that reach into the live box. Title, default parent,
 * speaking and native mode are settings outside the test object, so they carry over from test to
 * test. init() resets the title and native mode; the others are left to the tests that change
 * them.
 */
#include "qtextlib/messageboxes.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cerrno>
#include <functional>

using namespace QT_EXT;
using TestSupport::ModalBoxHelper;

// Shows a box with the given text and the informative text below.
using ShowBox = std::function<int(const QString&)>;
// Lets a std::function travel in a QVariant, which the "show" test data column and QFETCH need.
Q_DECLARE_METATYPE(ShowBox)

namespace {

// Lives at namespace scope because the adapters below pass its address when the box is shown, long
// after the data function that built them has returned.
const QString kInformative = "more detail";
const QString kMarkup = "<b>bold</b><br>second";

// Gives the functions without a result the same signature as the questions, so both fit one data
// column. The constant 0 is what their rows expect as result.
ShowBox noResult(void (*show)(const QString&, const QString*, QWidget*))
{
    return [show](const QString& text) {
        show(text, &kInformative, nullptr);
        return 0;
    };
}

// Same adapter for the questions; the pressed button's value comes back unchanged.
ShowBox withResult(int (*show)(const QString&, const QString*, QWidget*))
{
    return [show](const QString& text) { return show(text, &kInformative, nullptr); };
}

// Calls `inspect` on the next message box that shows up, then closes it
// with `answer`.
void whenBoxShows(std::function<void(QMessageBox*)> inspect, QMessageBox::StandardButton answer)
{
    // On the heap because the timer must outlive this function: the caller opens its blocking box
    // afterwards, and the timeout fires inside that box's event loop. The lambda copies its
    // captures for the same reason.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, inspect, answer] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A box that exists but is not on screen yet is skipped, and the next tick 10 ms later
            // looks again.
            if (!box || !box->isVisible())
                continue;
            // Stopped before inspecting and clicking, so one call handles one box even if events
            // run meanwhile. deleteLater() keeps the timer alive until its own handler has
            // returned.
            poll->stop();
            poll->deleteLater();
            inspect(box);
            // The answer must be one of the box's standard buttons, as button() returns null for
            // others.
            box->button(answer)->click();
            return;
        }
    });
    poll->start(10);
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test function and each data row, so tests may change these two settings
        // without restoring them.
        setMessageBoxTitle("Velmora");
        setUseNativeMessageBoxes(false);
    }

    // Flags and buttons are stored as int to keep the columns simple. The results are literal
    // numbers, which pins the values callers receive: 0x4000 is QMessageBox::Yes, 0x10000 is No
    // and 0x400000 is Cancel.
    void boxesHaveTheirButtonsIconAndResult_data()
    {
        QTest::addColumn<ShowBox>("show");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");

        using B = QMessageBox;
        QTest::newRow("information") << noResult(showInformation) << int(B::Ok) << B::Information << int(B::Ok) << 0;
        QTest::newRow("warning") << noResult(showWarning) << int(B::Ok) << B::Warning << int(B::Ok) << 0;
        QTest::newRow("error") << noResult(showError) << int(B::Ok) << B::Critical << int(B::Ok) << 0;
        QTest::newRow("error message") << noResult(showErrorMessage) << int(B::Ok) << B::Critical << int(B::Ok) << 0;
        QTest::newRow("yes/no answered yes") << withResult(askYesNo) << int(B::Yes | B::No) << B::Question << int(B::Yes) << 0x4000;
        QTest::newRow("yes/no answered no") << withResult(askYesNo) << int(B::Yes | B::No) << B::Question << int(B::No) << 0x10000;
        QTest::newRow("yes/no/cancel answered cancel")
            << withResult(askYesNoCancel) << int(B::Yes | B::No | B::Cancel) << B::Question << int(B::Cancel) << 0x400000;
        QTest::newRow("yes/no/cancel answered no")
            << withResult(messageYesNoCancel) << int(B::Yes | B::No | B::Cancel) << B::Question << int(B::No) << 0x10000;
    }

    void boxesHaveTheirButtonsIconAndResult()
    {
        QFETCH(ShowBox, show);
        QFETCH(int, buttons);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(int, answer);
        QFETCH(int, result);

        ModalBoxHelper helper;
        // Must be set before show(), which does not return until the box is closed.
        helper.answer(QMessageBox::StandardButton(answer));
        QCOMPARE(show("Message"), result);
        // Also guards the first() below, which needs a non-empty list.
        QCOMPARE(helper.boxes().size(), 1);
        const ModalBoxHelper::Box box = helper.boxes().first();
        QCOMPARE(int(box.buttons), buttons);
        QCOMPARE(box.icon, icon);
        // Toolkit boxes are opened without an explicit default button, unlike the native ones
        // tested further down.
        QCOMPARE(box.defaultButton, QMessageBox::NoButton);
        QCOMPARE(box.title, QString("Velmora"));
        QCOMPARE(box.text, QString("Message"));
        QCOMPARE(box.informativeText, kInformative);
    }

    void emptyTitleKeepsTheBoxesOwnTitle()
    {
        setMessageBoxTitle(QString());
        ModalBoxHelper helper;
        showInformation("x");
        // Compared with a fresh QMessageBox instead of a literal, so the test holds whatever title
        // Qt itself gives a box.
        QCOMPARE(helper.boxes().value(0).title, QMessageBox().windowTitle());
        QCOMPARE(helper.boxes().value(0).informativeText, QString());
    }

    void boxIsOwnedByTheDefaultParentAndModal()
    {
        QWidget owner;
        QWidget other;
        // A non-null argument is returned and also becomes the default, which the null call and
        // the first showWarning() then get.
        QCOMPARE(messageBoxParent(&owner), &owner);
        QCOMPARE(messageBoxParent(nullptr), &owner); // null keeps the default

        QWidget* seenParent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        // Reads the values while the box is open. Capturing locals by reference works because the
        // box is inspected and closed before showWarning() returns.
        const auto inspect = [&](QMessageBox* box) {
            seenParent = box->parentWidget();
            modality = box->windowModality();
        };
        whenBoxShows(inspect, QMessageBox::Ok);
        showWarning("owned");
        QCOMPARE(seenParent, &owner);
        QCOMPARE(modality, Qt::ApplicationModal);

        whenBoxShows(inspect, QMessageBox::Ok);
        // A parent given in the call wins over the stored default.
        showWarning("given parent", nullptr, &other);
        QCOMPARE(seenParent, &other);
    }

    void boxAfterTheDefaultParentIsGoneHasNoOwner()
    {
        auto* owner = new QWidget;
        setMessageBoxParent(owner);
        // The stored default has to notice this deletion; the next box must open without an owner
        // instead of using a dangling pointer.
        delete owner;
        // Starts non-null because null is the expected outcome; otherwise the test would pass even
        // if the box were never inspected.
        QWidget* seenParent = &m_sentinel;
        whenBoxShows([&](QMessageBox* box) { seenParent = box->parentWidget(); }, QMessageBox::Ok);
        showInformation("orphan");
        QCOMPARE(seenParent, static_cast<QWidget*>(nullptr));
    }

    void speakSettingMakesBoxesAnnounce()
    {
        setSpeakMessageBoxes(true);
        QString title;
        // The title changes about a second after the box opens, so the look comes at 1500 ms.
        // Clicking Ok then ends the blocking call below.
        QTimer::singleShot(1500, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    title = box->windowTitle();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        showInformation("Recording started");
        // Switched off before the compare, because a failing QCOMPARE returns at once and init()
        // does not reset this setting.
        setSpeakMessageBoxes(false);
        QCOMPARE(title, QString("Velmora - Recording started"));
    }

    void errorWithReasonAddsTheSystemText()
    {
        ModalBoxHelper helper;
        // The failed open leaves ENOENT as the last system error, which showErrorWithReason()
        // turns into text. Nothing that could change that error may come between the two.
        QFile missing(QDir::homePath() + "/no/such/file");
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        showErrorWithReason("Cannot open the file.");
        QCOMPARE(helper.boxes().value(0).text, "Cannot open the file.\n\nReason: " + qt_error_string(ENOENT));
        QCOMPARE(helper.boxes().value(0).icon, QMessageBox::Critical);
    }

    void systemBoxesShowPlainTextOnly_data()
    {
        QTest::addColumn<ShowBox>("show");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<int>("defaultButton");

        using B = QMessageBox;
        // Native boxes get the markup turned into plain text: "<b>bold</b><br>second" loses its
        // tags and the <br> becomes a newline. askYesNo is the exception and passes the text
        // through as typed.
        QTest::newRow("information without markup") << noResult(showInformation) << "bold\nsecond" << B::NoIcon << int(B::Ok);
        QTest::newRow("error without markup") << noResult(showError) << "bold\nsecond" << B::Critical << int(B::Ok);
        QTest::newRow("yes/no keeps markup as typed") << withResult(askYesNo) << kMarkup << B::Question << int(B::Yes);
        QTest::newRow("yes/no/cancel without markup") << withResult(askYesNoCancel) << "bold\nsecond" << B::Question << int(B::Yes);
    }

    void systemBoxesShowPlainTextOnly()
    {
        QFETCH(ShowBox, show);
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(int, defaultButton);

        setUseNativeMessageBoxes(true);
        ModalBoxHelper helper;
        helper.answer(QMessageBox::StandardButton(defaultButton));
        const int result = show(kMarkup);
        const ModalBoxHelper::Box box = helper.boxes().value(0);
        QCOMPARE(box.text, text);
        // The adapters do pass kInformative, but a native box is expected to drop it.
        QCOMPARE(box.informativeText, QString());
        QCOMPARE(box.icon, icon);
        QCOMPARE(int(box.defaultButton), defaultButton);
        QCOMPARE(box.title, QString("Velmora"));
        // The Ok rows come from noResult(), whose 0 says nothing about the button, so they skip
        // this check.
        if (defaultButton == QMessageBox::Yes)
            QCOMPARE(result, int(QMessageBox::Yes));
    }

    // A server's text with tags and entities is shown as it came.
    void plainErrorsNeverReadMarkup_data()
    {
        QTest::addColumn<bool>("native");
        QTest::newRow("toolkit box") << false;
        QTest::newRow("system box") << true;
    }

    void plainErrorsNeverReadMarkup()
    {
        QFETCH(bool, native);
        setUseNativeMessageBoxes(native);
        // Holds a tag and an entity, so both stripping and decoding would show: the text would
        // turn into "Bad & token".
        const QString served = QStringLiteral("<a href=\"x\">Bad</a> &amp; token");
        // Starts at a value other than the expected one, so the compare fails if the box was never
        // inspected.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        whenBoxShows(
            [&](QMessageBox* box) {
                format = box->textFormat();
                shown = box->text();
            },
            QMessageBox::Ok);
        showPlainError(served);
        QCOMPARE(shown, served);
        QCOMPARE(format, Qt::PlainText);
    }

    void timedQuestionAnswersItselfWithItsDefault()
    {
        ModalBoxHelper helper;
        // When passive, the helper records the box but does not press a button, leaving the answer
        // to the box's own timer.
        helper.setPassive(true);
        setMessageBoxTitle(QString());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(askYesNoTimed(nullptr, "Go on?", 300, QMessageBox::No, false), int(QMessageBox::No));
        // Allows 50 ms below the 300 ms timeout for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 250);
        const ModalBoxHelper::Box box = helper.boxes().value(0);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.title, QString()); // set even when empty
    }

    // Enter still says Yes; nobody answering says No.
    void timedQuestionMayAnswerItselfWithAnotherButton()
    {
        ModalBoxHelper helper;
        helper.setPassive(true);
        // The sixth argument is the answer given on timeout, separate from the default button.
        // Here Enter means Yes while 200 ms of silence means No.
        QCOMPARE(askYesNoTimed(nullptr, "Stop recording?", 200, QMessageBox::Yes, true, QMessageBox::No),
                 int(QMessageBox::No));
        QCOMPARE(helper.boxes().value(0).defaultButton, QMessageBox::Yes);
    }

    void timedQuestionWaitsFiveSecondsForTimeoutZero()
    {
        int interval = 0;
        QMessageBox::StandardButtons buttons;
        whenBoxShows(
            [&](QMessageBox* box) {
                // Reads the countdown from the box's child timer, so the test can answer at once
                // instead of waiting out the five seconds.
                interval = box->findChild<QTimer*>()->interval();
                buttons = box->standardButtons();
            },
            QMessageBox::Yes);
        // The fifth argument adds the Cancel button, which also makes Cancel valid as the default
        // here.
        QCOMPARE(askYesNoTimed(nullptr, "Go on?", 0, QMessageBox::Cancel, true), int(QMessageBox::Yes));
        QCOMPARE(interval, 5000);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }

    void timedQuestionWithoutItsDefaultButtonWaitsForTheUser()
    {
        ModalBoxHelper helper;
        helper.setPassive(true);
        // Clicks Yes long after the 100 ms timeout. The default is Cancel, which this box lacks,
        // so no automatic answer may come first.
        QTimer::singleShot(800, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    box->button(QMessageBox::Yes)->click();
            }
        });
        QCOMPARE(askYesNoTimed(nullptr, "Go on?", 100, QMessageBox::Cancel, false), int(QMessageBox::Yes));
    }

    void timedSystemQuestionAlwaysHasCancel()
    {
        setUseNativeMessageBoxes(true);
        ModalBoxHelper helper;
        helper.answer(QMessageBox::Cancel);
        // Cancel is on the native box although the call passes false for it, and it can be
        // returned as the answer.
        QCOMPARE(askYesNoTimed(nullptr, "<i>Go</i> on?", 100, QMessageBox::No, false), int(QMessageBox::Cancel));
        const ModalBoxHelper::Box box = helper.boxes().value(0);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(box.text, QString("Go on?"));
    }

    void openDialogGivesTheChosenFileAndFilter()
    {
        const QString folder = QDir::homePath();
        const QString path = folder + "/song.mp3";
        // Created first because the dialog runs in ExistingFile mode, which accepts files that
        // exist.
        QFile(path).open(QIODevice::WriteOnly);
        ModalBoxHelper helper;
        helper.answerFileDialog(path);
        // Serves as input and output: it names the filter to preselect and receives the one in use
        // on closing. Choosing the second filter shows that the first is not simply taken.
        QString selected = "All (*)";
        QCOMPARE(getOpenFileName(nullptr, "Open", folder, "Audio Files (*.mp3);;All (*)", &selected), path);
        QCOMPARE(selected, QString("All (*)"));
        const ModalBoxHelper::FileDialog dialog = helper.fileDialogs().value(0);
        QCOMPARE(dialog.title, QString("Open"));
        QCOMPARE(dialog.directory, folder);
        QCOMPARE(dialog.nameFilters, QStringList({"Audio Files (*.mp3)", "All (*)"}));
        QCOMPARE(dialog.fileMode, QFileDialog::ExistingFile);

        helper.answerFileDialog(path);
        QCOMPARE(getOpenFileNames(nullptr, "Open", folder), QStringList{path});
        // The helper keeps its records across calls, so the second dialog is at index 1.
        QCOMPARE(helper.fileDialogs().value(1).fileMode, QFileDialog::ExistingFiles);

        // With no file chosen, the single version returns an empty string and the multiple version
        // an empty list.
        helper.answerFileDialog(QString());
        QCOMPARE(getOpenFileName(nullptr, "Open", folder), QString());
        helper.answerFileDialog(QString());
        QCOMPARE(getOpenFileNames(nullptr, "Open", folder), QStringList());
    }

    void folderDialogGivesTheChosenFolderOrNothing()
    {
        const QString folder = QDir::homePath() + "/Shows";
        QDir().mkpath(folder);
        ModalBoxHelper helper;
        helper.answerFileDialog(folder);
        const auto options = QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog;
        QCOMPARE(getExistingDirectory(nullptr, "Folder", QDir::homePath(), options), folder);
        const ModalBoxHelper::FileDialog dialog = helper.fileDialogs().value(0);
        QCOMPARE(dialog.title, QString("Folder"));
        QCOMPARE(dialog.directory, QDir::homePath());
        QCOMPARE(dialog.fileMode, QFileDialog::Directory);
        // Masked, so the dialog may carry further options as long as both requested ones are set.
        QCOMPARE(dialog.options & options, options);

        helper.answerFileDialog(QString());
        QCOMPARE(getExistingDirectory(nullptr, "Folder", QDir::homePath(), options), QString());
    }

    void saveDialogAddsTheDefaultSuffix()
    {
        const QString base = QDir::homePath() + "/recording";
        ModalBoxHelper helper;
        helper.answerFileDialog(base);
        // The suffix is appended to a name without one: "recording" with "mp3" gives
        // "recording.mp3".
        QCOMPARE(getSaveFileName(nullptr, "Save", QDir::homePath(), QString(), nullptr, "mp3"), base + ".mp3");
        QCOMPARE(helper.fileDialogs().value(0).acceptMode, QFileDialog::AcceptSave);

        helper.answerFileDialog(base);
        // With DontUseNativeDialog given, the same call returns the name as entered, without the
        // suffix.
        QCOMPARE(getSaveFileName(nullptr, "Save", QDir::homePath(), QString(), nullptr, "mp3",
                                 QFileDialog::DontUseNativeDialog),
                 base);
    }

    void saveDialogAsksBeforeOverwritingUnlessTold()
    {
        const QString path = QDir::homePath() + "/exists.txt";
        // The file must exist for the overwrite question to appear; the Yes set below answers it.
        QFile(path).open(QIODevice::WriteOnly);
        ModalBoxHelper helper;
        helper.answerFileDialog(path);
        helper.answer(QMessageBox::Yes);
        QCOMPARE(getSaveFileName(nullptr, "Save", QDir::homePath()), path);
        QCOMPARE(helper.boxes().size(), 1);

        // Empties the records, so the count of 0 below refers to the second dialog alone.
        helper.clear();
        helper.answerFileDialog(path);
        QCOMPARE(getSaveFileName(nullptr, "Save", QDir::homePath(), QString(), nullptr, QString(),
                                 QFileDialog::DontConfirmOverwrite),
                 path);
        QCOMPARE(helper.boxes().size(), 0);
    }

private:
    // A non-null marker that is never given to a box as parent.
    QWidget m_sentinel;
};

VELMORA_TEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"
