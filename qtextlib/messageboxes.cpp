/*
 * Shows modal message boxes, questions and file dialogs. Apart from the timed question, the
 * message, show and ask functions end in showBox, which picks a plain system-style box or a
 * MessageBoxEx by the native switch; runModal then runs and deletes it. The title, default owner
 * and switches are shared state, read while a box is built or started, so a change reaches only
 * later boxes. File dialogs go through runFileDialog and use none of that state.
 */
#include "qtextlib/messageboxes.h"

#include "qtextlib/messageboxex.h"
#include "qtextlib/stringhelpers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace QT_EXT {

namespace {

// A guarded pointer: a box shown after the owner is gone gets no owner
// instead of a dangling one.
QPointer<QWidget> g_defaultParent;
bool g_nativeBoxes = false;
// Read when a MessageBoxEx is constructed; system-style boxes ignore it.
bool g_speakBoxes = false;
// Read in runModal, so it covers both sorts of box but not the file dialogs.
bool g_boxesOnTop = false;

// What tells one sort of box from another. The constants below fill the fields by position, so a
// new field belongs at the end with a default, as plain has.
struct BoxKind
{
    QMessageBox::Icon icon;
    // Used by systemBox in place of icon; the information kinds show none there.
    QMessageBox::Icon systemIcon;
    QMessageBox::StandardButtons buttons; // none: the box shows its own Ok
    // False makes systemBox strip the tags first. The plain kinds set it to true, because
    // stripping could cut pieces out of a text that merely contains angle brackets.
    bool systemKeepsMarkup;
    // Text from outside the program: never read as markup.
    bool plain = false;
};

const BoxKind kInformation{QMessageBox::Information, QMessageBox::NoIcon, QMessageBox::NoButton, false};
const BoxKind kWarning{QMessageBox::Warning, QMessageBox::Warning, QMessageBox::Ok, false};
const BoxKind kError{QMessageBox::Critical, QMessageBox::Critical, QMessageBox::Ok, false};
const BoxKind kPlainError{QMessageBox::Critical, QMessageBox::Critical, QMessageBox::Ok, true, true};
const BoxKind kPlainInformation{QMessageBox::Information, QMessageBox::NoIcon, QMessageBox::NoButton, true, true};
const BoxKind kYesNo{QMessageBox::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, true};
const BoxKind kYesNoCancel{QMessageBox::Question, QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, false};
const BoxKind kPlainYesNoCancel{QMessageBox::Question, QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, true, true};

// The result may still be null, when no default owner was set or it has been deleted; the box then
// has no owner.
QWidget* ownerOf(QWidget* parent)
{
    return parent ? parent : g_defaultParent.data();
}

// Runs a box modally and deletes it; the owner may be deleted meanwhile.
int runModal(QPointer<QMessageBox> box)
{
    // Set before exec, since changing window flags hides a widget that is already visible.
    if (g_boxesOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing the box without choosing gives Qt's escape button: No for Yes/No, Cancel where there
    // is one. A box destroyed along with its owner gives 0, which is no button at all, so callers
    // should test for the answer they need.
    const int result = box->exec();
    // The guarded pointer is null if the owner took the box with it, and deleting null does
    // nothing.
    delete box;
    return result;
}

// Linux has no system message box of its own: a plain box stands in for it,
// with the caption always set, plain text, and the first button (or the one
// asked for) as default, as the system box has it.
int systemBox(const BoxKind& kind, const QString& text, QWidget* owner,
              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QString shown = text;
    if (!kind.systemKeepsMarkup)
        stripHtmlTags(shown);
    // A kind without buttons gets an explicit Ok here, so that a default button can be set below.
    const QMessageBox::StandardButtons buttons = kind.buttons ? kind.buttons : QMessageBox::Ok;
    auto* box = new QMessageBox(kind.systemIcon, *messageBoxTitle(), shown, buttons, owner);
    box->setTextFormat(Qt::PlainText);
    const QMessageBox::StandardButton first = buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    // The wish counts only if that button is in the box. For Yes, No and Cancel, asking for No
    // makes No the default; NoButton is 0, matches nothing and leaves Yes.
    box->setDefaultButton(buttons & defaultButton ? defaultButton : first);
    return runModal(box);
}

// Builds the box but does not run it, so that callers can still add a title, an informative text
// or a timer. The caller passes it to runModal, which deletes it.
MessageBoxEx* toolkitBox(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, const QString& text,
                         QWidget* owner)
{
    auto* box = new MessageBoxEx(owner, g_speakBoxes);
    box->setWindowModality(Qt::ApplicationModal);
    if (buttons)
        box->setStandardButtons(buttons);
    box->setIcon(icon);
    box->setText(text);
    return box;
}

// Returns the pressed button. The system-style branch leaves early, so the informative text is
// dropped there; a null informativeText adds nothing to the other box.
int showBox(const BoxKind& kind, const QString& text, const QString* informativeText, QWidget* parent)
{
    QWidget* owner = ownerOf(parent);
    if (g_nativeBoxes)
        return systemBox(kind, text, owner);
    MessageBoxEx* box = toolkitBox(kind.icon, kind.buttons, text, owner);
    // Otherwise Qt guesses the format from the text and would render anything that looks like
    // markup.
    if (kind.plain)
        box->setTextFormat(Qt::PlainText);
    if (!messageBoxTitle()->isEmpty())
        box->setWindowTitle(*messageBoxTitle());
    if (informativeText)
        box->setInformativeText(*informativeText);
    return runModal(box);
}

// The file and folder dialogs are Qt's: it uses the desktop's own dialog where there
// is one, and asks before overwriting unless told not to.
QStringList runFileDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                          QString* selectedFilter, QFileDialog::Options options, QFileDialog::FileMode mode,
                          QFileDialog::AcceptMode acceptMode, const QString& defaultSuffix = QString())
{
    // Guarded, because the parent may be deleted while exec runs and takes the dialog with it.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, caption, folder, filter);
    // The mode first: setting it clears ShowDirsOnly.
    dialog->setFileMode(mode);
    dialog->setOptions(options);
    dialog->setAcceptMode(acceptMode);
    dialog->setDefaultSuffix(defaultSuffix);
    // The filter goes both ways: a non-empty value preselects an entry, and the user's choice is
    // written back. Cancelling leaves the caller's string as it was.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog->selectNameFilter(*selectedFilter);
    QStringList chosen;
    // The second test guards the calls below against a dialog that vanished during exec.
    if (dialog->exec() == QDialog::Accepted && dialog) {
        chosen = dialog->selectedFiles();
        if (selectedFilter)
            *selectedFilter = dialog->selectedNameFilter();
    }
    delete dialog;
    return chosen;
}

} // namespace

// A local static exists from the first call on, whatever the order in which other files' globals
// are set up. The pointer gives write access to the shared title.
QString* messageBoxTitle()
{
    static QString title;
    return &title;
}

void setMessageBoxTitle(const QString& title)
{
    *messageBoxTitle() = title;
}

// Called without an argument it only reads the owner.
QWidget* messageBoxParent(QWidget* widget)
{
    if (widget)
        g_defaultParent = widget;
    return g_defaultParent.data();
}

// Null leaves the present owner in place rather than clearing it.
void setMessageBoxParent(QWidget* widget)
{
    messageBoxParent(widget);
}

bool useNativeMessageBoxes()
{
    return g_nativeBoxes;
}

// Returns the new setting, whereas setMessageBoxesOnTop returns the old one for restoring later.
bool setUseNativeMessageBoxes(bool on)
{
    return g_nativeBoxes = on;
}

bool setSpeakMessageBoxes(bool on)
{
    return g_speakBoxes = on;
}

bool setMessageBoxesOnTop(bool on)
{
    const bool before = g_boxesOnTop;
    g_boxesOnTop = on;
    return before;
}

// With -1 Qt looks up the thread's current error code itself, so call this before anything that
// may overwrite that code.
void lastSystemErrorText(QString& out)
{
    out = qt_error_string(-1);
}

void messageInformation(const QString& text, const QString* informativeText, QWidget* parent)
{
    showBox(kInformation, text, informativeText, parent);
}

void messageWarning(const QString& text, const QString* informativeText, QWidget* parent)
{
    showBox(kWarning, text, informativeText, parent);
}

void messageError(const QString& text, const QString* informativeText, QWidget* parent)
{
    showBox(kError, text, informativeText, parent);
}

int messageYesNo(const QString& text, const QString* informativeText, QWidget* parent)
{
    return showBox(kYesNo, text, informativeText, parent);
}

int messageYesNoCancel(const QString& text, const QString* informativeText, QWidget* parent)
{
    return showBox(kYesNoCancel, text, informativeText, parent);
}

// The show and ask functions below forward to their message counterparts, so a change to a BoxKind
// reaches both names.
void showInformation(const QString& text, const QString* informativeText, QWidget* parent)
{
    messageInformation(text, informativeText, parent);
}

void showWarning(const QString& text, const QString* informativeText, QWidget* parent)
{
    messageWarning(text, informativeText, parent);
}

void showError(const QString& text, const QString* informativeText, QWidget* parent)
{
    messageError(text, informativeText, parent);
}

void showErrorMessage(const QString& text, const QString* informativeText, QWidget* parent)
{
    showError(text, informativeText, parent);
}

// Takes no informative text, as showBox sets the plain format for the main text.
void showPlainError(const QString& text, QWidget* parent)
{
    showBox(kPlainError, text, nullptr, parent);
}

void showPlainInformation(const QString& text, QWidget* parent)
{
    showBox(kPlainInformation, text, nullptr, parent);
}

int askYesNo(const QString& text, const QString* informativeText, QWidget* parent)
{
    return messageYesNo(text, informativeText, parent);
}

int askYesNoCancel(const QString& text, const QString* informativeText, QWidget* parent)
{
    return messageYesNoCancel(text, informativeText, parent);
}

int askPlainYesNoCancel(const QString& text, QWidget* parent)
{
    return showBox(kPlainYesNoCancel, text, nullptr, parent);
}

void showErrorWithReason(const QString& text, const QString* informativeText, QWidget* parent)
{
    // Read first: building the message could change the error.
    QString reason;
    lastSystemErrorText(reason);
    showError(text + QLatin1String("\n\n") + QCoreApplication::translate("QT_EXT", "Reason") + QLatin1String(": ")
                  + reason,
              informativeText, parent);
}

// The system box shows Cancel whatever withCancel says and never times out.
int askYesNoTimed(QWidget* parent, const QString& text, int timeoutMs, int defaultButton, bool withCancel,
                  int timeoutButton)
{
    const auto preferred = QMessageBox::StandardButton(defaultButton);
    QWidget* owner = ownerOf(parent);
    if (g_nativeBoxes)
        return systemBox(kYesNoCancel, text, owner, preferred);

    // The buttons must be in the box before the default is set and the timer's target looked up,
    // since both search the existing buttons.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    MessageBoxEx* box = toolkitBox(QMessageBox::Question, buttons, text, owner);
    box->setDefaultButton(preferred);
    box->setWindowTitle(*messageBoxTitle());
    // A child of the box, so an early answer deletes the timer too and no late click can follow.
    auto* timer = new QTimer(box);
    timer->setSingleShot(true);
    // With timeoutMs 0, default No and timeoutButton 0, No is clicked after 5000 ms and the
    // function returns No, just as if the user had pressed it.
    timer->setInterval(timeoutMs == 0 ? 5000 : timeoutMs);
    // Without a matching button the box simply waits for the user.
    const auto byItself = timeoutButton == 0 ? preferred : QMessageBox::StandardButton(timeoutButton);
    if (QAbstractButton* target = box->button(byItself))
        QObject::connect(timer, &QTimer::timeout, target, &QAbstractButton::click);
    // Started before runModal, which blocks; the timeout is delivered by the event loop inside
    // exec.
    timer->start();
    return runModal(box);
}

// A cancelled dialog leaves an empty list, for which value(0) yields a null string.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QString* selectedFilter, QFileDialog::Options options)
{
    return runFileDialog(parent, caption, folder, filter, selectedFilter, options, QFileDialog::ExistingFile,
                         QFileDialog::AcceptOpen)
        .value(0);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                             QString* selectedFilter, QFileDialog::Options options)
{
    return runFileDialog(parent, caption, folder, filter, selectedFilter, options, QFileDialog::ExistingFiles,
                         QFileDialog::AcceptOpen);
}

// Qt's own non-native save dialog takes no default suffix.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                        QString* selectedFilter, const QString& defaultSuffix, QFileDialog::Options options)
{
    // With the native dialog allowed and the suffix "txt", a typed "notes" comes back as
    // "notes.txt"; with DontUseNativeDialog the suffix is dropped here.
    const bool useSuffix = !options.testFlag(QFileDialog::DontUseNativeDialog);
    return runFileDialog(parent, caption, folder, filter, selectedFilter, options, QFileDialog::AnyFile,
                         QFileDialog::AcceptSave, useSuffix ? defaultSuffix : QString())
        .value(0);
}

// Options passed by the caller replace the default, so ShowDirsOnly has to be named again
// alongside others.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder,
                             QFileDialog::Options options)
{
    return runFileDialog(parent, caption, folder, QString(), nullptr, options, QFileDialog::Directory,
                         QFileDialog::AcceptOpen)
        .value(0);
}

} // namespace QT_EXT
