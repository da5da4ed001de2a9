#include "player/dialogs/settingspanel.h"
#include "qtextlib/sethotkeydlg.h"
#include "tests/player/dialogs/settingslayout.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace WindowTesting;

namespace {

// Runs `act` on the first widget `find` gives, looking every 20 ms.
void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& act)
{
    QTimer::singleShot(20, [find, act] {
        if (QWidget* widget = find())
            act(widget);
        else
            whenShown(find, act);
    });
}

template <typename T>
QWidget* activeModal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

QWidget* activeMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The window's Settings command; `edit` works on the shown dialog, which it
// must close.
void runSettings(Saffrel& window, const std::function<void(SettingsPanel&)>& edit)
{
    whenShown(activeModal<SettingsPanel>, [edit](QWidget* panel) { edit(*static_cast<SettingsPanel*>(panel)); });
    window.actionSettings->trigger();
}

void pressButton(QWidget* dialog, QDialogButtonBox::StandardButton button)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(button)->click();
}

// Highlights the menu entry of that text with the arrow keys and takes it.
void takeMenuEntry(QWidget* menu, const QString& text)
{
    auto* popup = static_cast<QMenu*>(menu);
    for (int i = 0; i < popup->actions().size() && !(popup->activeAction() && popup->activeAction()->text() == text); ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
}

// Over the stored key: Ctrl+Shift and the key, then OK. The dialog grabs
// the combination to see that the system gives it.
void enterCtrlShiftHotkey(QWidget* dialog, const QString& key)
{
    dialog->findChild<QPushButton*>("btClear")->click();
    auto* modifiers = dialog->findChild<QListWidget*>("lwModifiers");
    modifiers->item(1)->setCheckState(Qt::Checked);
    modifiers->item(2)->setCheckState(Qt::Checked);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("teKey"), key);
    pressButton(dialog, QDialogButtonBox::Ok);
}

// The whole screen as the X server has it, kept as PNG in the folder.
QImage grabScreen(const QString& folder, const QString& name)
{
    const QString xwd = folder + "/" + name + ".xwd";
    const QString png = folder + "/" + name + ".png";
    QProcess grab;
    grab.setStandardOutputFile(xwd);
    grab.start("xwd", {"-root", "-silent"});
    if (!grab.waitForFinished(10000) || grab.exitCode() != 0)
        return QImage();
    if (QProcess::execute("/usr/bin/convert", {"xwd:" + xwd, png}) != 0)
        return QImage();
    QFile::remove(xwd);
    return QImage(png);
}

bool drawsMoreThanOneColour(const QImage& picture, const QRect& area)
{
    const QImage part = picture.copy(area);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (part.pixel(x, y) != part.pixel(0, 0))
                return true;
        }
    }
    return false;
}

} // namespace

// The settings dialog on a real X display: its global hot key is grabbed,
// and its pages are drawn with the system's fonts.
class TestSaffrelSettingsOnDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Xvfb could not start");
    }

    void cleanup() { StorageTest::removeFile(StorageTest::settings().settingsFilePath()); }

    // The hot key dialog has already taken the combination from the system
    // when it closes, so Cancel on the page does not undo it.
    void aHotkeySetOnThePageIsStoredAtOnceAndKeptAfterCancel()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        QString storedBeforeCancel;
        runSettings(window, [&storedBeforeCancel](SettingsPanel& panel) {
            whenShown(activeMenu, [](QWidget* menu) {
                whenShown(activeModal<QT_EXT::SetHotkeyDlg>, [](QWidget* dialog) { enterCtrlShiftHotkey(dialog, "j"); });
                takeMenuEntry(menu, "Next stream");
            });
            panel.findChild<QPushButton*>("btSetHotkeys")->click();
            storedBeforeCancel = StorageTest::settings().GetStreamHotkey();
            pressButton(&panel, QDialogButtonBox::Cancel);
        });
        QCOMPARE(storedBeforeCancel, QString("Ctrl+Shift+J"));
        QCOMPARE(StorageTest::settings().GetStreamHotkey(), QString("Ctrl+Shift+J"));
    }

    // Each page as the user sees it: the pictures are kept where
    // VELMORA_SHOT_DIR says, for a look by eye.
    void everyPageIsDrawnWithItsControlsWholeApartAndInside()
    {
        QTemporaryDir scratch;
        const QString folder = qEnvironmentVariableIsSet("VELMORA_SHOT_DIR") ? qEnvironmentVariable("VELMORA_SHOT_DIR")
                                                                              : scratch.path();
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettings(window, [&folder](SettingsPanel& panel) {
            QTabWidget* tabs = panel.tabWidget();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QWidget* page = tabs->widget(i);
                QVERIFY(QTest::qWaitForWindowExposed(&panel));
                QCoreApplication::processEvents();
                QCOMPARE(SettingsLayout::layoutFaults(page), QStringList());
                const QImage picture = grabScreen(folder, "settings-" + page->objectName());
                QVERIFY2(!picture.isNull(), "xwd and ImageMagick's convert make the picture");
                const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
                QVERIFY2(drawsMoreThanOneColour(picture, area), qPrintable(page->objectName()));
            }
            pressButton(&panel, QDialogButtonBox::Cancel);
        });
    }
};

VELMORA_TEST_MAIN_X11(TestSaffrelSettingsOnDisplay)
#include "test_saffrel_settingsondisplay.moc"
