/*
 * Records and answers the dialogs that code under test opens, while that code is blocked in
 * exec(). A timer polls the visible top-level widgets, and each new message, file, colour or font
 * dialog is recorded and then answered from a queue the test filled beforehand. Other dialogs are
 * matched by object name against the onDialog() actions. The answers are posted to the event loop
 * rather than given during the poll. In passive mode dialogs are recorded but left open, and the
 * queues stay untouched.
 */
#include "tests/support/modalboxhelper.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTextDocument>

namespace TestSupport {

ModalBoxHelper::ModalBoxHelper(QObject* parent)
    : QObject(parent)
{
    // Timers keep firing inside the nested event loop of a modal exec().
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxHelper::slot_poll);
    m_timer.start(15);
}

void ModalBoxHelper::answer(QMessageBox::StandardButton button)
{
    m_answers.enqueue({button, {}});
}

void ModalBoxHelper::answerWithText(const QString& buttonText)
{
    // NoButton leaves the choice to the text, which must equal the button's text() in full,
    // including any & that marks a shortcut.
    m_answers.enqueue({QMessageBox::NoButton, buttonText});
}

void ModalBoxHelper::answerFileDialog(const QString& path)
{
    m_fileAnswers.enqueue(path);
}

void ModalBoxHelper::answerColorDialog(const QColor& color)
{
    m_colorAnswers.enqueue(color);
}

void ModalBoxHelper::answerFontDialog(const QFont& font)
{
    m_fontAnswers.enqueue(font);
}

void ModalBoxHelper::cancelFontDialog()
{
    // A font without a family stands for cancel. It takes its place in the queue, so accepted and
    // cancelled dialogs can follow each other in a set order.
    m_fontAnswers.enqueue(QFont(QString()));
}

void ModalBoxHelper::onDialog(const QString& objectName, std::function<void(QDialog*)> action)
{
    // Each entry serves one dialog; for a dialog that opens twice, register the name twice.
    m_dialogActions.append({objectName, std::move(action)});
}

bool ModalBoxHelper::waitForBoxes(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Counts all boxes recorded since the last clear(), so those already there shorten the wait.
    while (m_boxes.size() < count && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_boxes.size() >= count;
}

QStringList ModalBoxHelper::texts() const
{
    QStringList texts;
    for (const Box& box : m_boxes)
        texts << box.text;
    return texts;
}

void ModalBoxHelper::clear()
{
    // m_seen is kept, so a dialog already handled and still open is not taken up again.
    m_boxes.clear();
    m_fileDialogs.clear();
    m_answers.clear();
    m_fileAnswers.clear();
    m_colorAnswers.clear();
    m_colorDialogs.clear();
    m_fontAnswers.clear();
    m_fontDialogs.clear();
    m_dialogActions.clear();
}

void ModalBoxHelper::slot_poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        // A widget is handled once in its life: hiding and showing the same object again does not
        // bring a second answer.
        if (!w->isVisible() || m_seen.contains(w))
            continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            watch(w);
            handle(box);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            watch(w);
            handle(dialog);
        } else if (auto* colorDialog = qobject_cast<QColorDialog*>(w)) {
            watch(w);
            handle(colorDialog);
        } else if (auto* fontDialog = qobject_cast<QFontDialog*>(w)) {
            watch(w);
            handle(fontDialog);
        } else if (handleOther(w)) {
            // Marked only when an action was found, so a dialog already open can still be matched
            // by an onDialog() call made later.
            watch(w);
        }
    }
}

void ModalBoxHelper::watch(QWidget* widget)
{
    m_seen.insert(widget);
    // Without this, a new dialog allocated at the address of a destroyed one would be taken for
    // seen.
    connect(widget, &QObject::destroyed, this, [this, widget] { m_seen.remove(widget); });
}

void ModalBoxHelper::handle(QColorDialog* dialog)
{
    m_colorDialogs.append(dialog->currentColor());
    if (m_passive)
        return;
    // With no answer queued the colour is invalid, which cancels the dialog.
    const QColor color = m_colorAnswers.isEmpty() ? QColor() : m_colorAnswers.dequeue();
    QPointer<QColorDialog> guard(dialog);
    // Runs after the poll has returned, with the dialog as context, so it is dropped if the dialog
    // is destroyed first.
    QTimer::singleShot(0, dialog, [guard, color] {
        if (!guard)
            return;
        if (!color.isValid()) {
            guard->reject();
            return;
        }
        guard->setCurrentColor(color);
        guard->accept();
    });
}

void ModalBoxHelper::handle(QFontDialog* dialog)
{
    m_fontDialogs.append(dialog->currentFont());
    if (m_passive)
        return;
    // An empty queue gives the same font without a family as cancelFontDialog(), so the dialog is
    // rejected.
    const QFont font = m_fontAnswers.isEmpty() ? QFont(QString()) : m_fontAnswers.dequeue();
    QPointer<QFontDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, font] {
        if (!guard)
            return;
        if (font.family().isEmpty()) {
            guard->reject();
            return;
        }
        guard->setCurrentFont(font);
        guard->accept();
    });
}

// A dialog the test waits for by name, acted on from the event loop that
// runs it.
bool ModalBoxHelper::handleOther(QWidget* widget)
{
    auto* dialog = qobject_cast<QDialog*>(widget);
    // Message, file, colour and font dialogs do not get here, as slot_poll() tests for them first;
    // an onDialog() name has no effect on them.
    if (!dialog || m_passive)
        return false;
    for (int i = 0; i < m_dialogActions.size(); ++i) {
        if (m_dialogActions.at(i).first != dialog->objectName())
            continue;
        // Taken out before it runs, so the next dialog of this name gets the next entry.
        const std::function<void(QDialog*)> action = m_dialogActions.takeAt(i).second;
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [guard, action] {
            if (guard)
                action(guard);
        });
        return true;
    }
    return false;
}

void ModalBoxHelper::handle(QMessageBox* box)
{
    Box record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.informativeText = box->informativeText();
    record.icon = box->icon();
    // True for text that Qt would render as markup: with AutoText, "<b>Done</b>" counts and "Done"
    // does not.
    record.readsAsMarkup = box->textFormat() == Qt::RichText
                           || (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(box->text()));
    record.buttons = box->standardButtons();
    record.flags = box->windowFlags();
    if (box->defaultButton())
        record.defaultButton = box->standardButton(box->defaultButton());
    for (QAbstractButton* b : box->buttons())
        record.buttonTexts.append(b->text());

    QAbstractButton* target = nullptr;
    if (!m_passive) {
        const Answer a = m_answers.isEmpty() ? Answer() : m_answers.dequeue();
        // Null when the box lacks this button; unless a text matches below, fallbackButton() then
        // decides.
        if (a.button != QMessageBox::NoButton)
            target = box->button(a.button);
        for (QAbstractButton* b : box->buttons()) {
            if (!a.text.isEmpty() && b->text() == a.text)
                target = b;
        }
        if (!target)
            target = fallbackButton(box);
    }
    if (target)
        record.answeredWith = target->text();
    // Stored before the click is delivered, so the record is there by the time the code under test
    // goes on.
    m_boxes.append(record);
    // Queued, because the click closes the box and may lead to its deletion, which must not happen
    // in the middle of the poll.
    if (target)
        QMetaObject::invokeMethod(target, &QAbstractButton::click, Qt::QueuedConnection);
}

void ModalBoxHelper::handle(QFileDialog* dialog)
{
    FileDialog record;
    record.title = dialog->windowTitle();
    record.directory = dialog->directory().absolutePath();
    record.nameFilters = dialog->nameFilters();
    record.acceptMode = dialog->acceptMode();
    record.fileMode = dialog->fileMode();
    record.options = dialog->options();
    m_fileDialogs.append(record);
    if (m_passive)
        return;
    // An empty path, queued or for want of an answer, cancels the dialog.
    const QString path = m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
    QPointer<QFileDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, path] {
        if (!guard)
            return;
        if (path.isEmpty()) {
            guard->reject();
            return;
        }
        // selectFile() leaves the name field alone while it has the focus,
        // which it has in a shown dialog: type the path instead.
        if (auto* name = guard->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
        else
            guard->selectFile(path);
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(guard, "accept");
    });
}

// The button Escape would press, found the way QMessageBox finds it, else
// the default button.
QAbstractButton* ModalBoxHelper::fallbackButton(QMessageBox* box)
{
    if (box->escapeButton())
        return box->escapeButton();
    const auto buttons = box->buttons();
    if (buttons.size() == 1)
        return buttons.first();
    // The roles are tried in this order: a box with Yes, No and Cancel gives Cancel, and one with
    // Yes and No gives No.
    for (auto role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        for (QAbstractButton* b : buttons) {
            if (box->buttonRole(b) == role)
                return b;
        }
    }
    // value(0) gives null for a box without buttons, and handle() then records it without a click.
    return box->defaultButton() ? box->defaultButton() : buttons.value(0);
}

} // namespace TestSupport
