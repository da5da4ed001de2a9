#include "tests/support/modalboxhelper.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>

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
    m_answers.enqueue({QMessageBox::NoButton, buttonText});
}

void ModalBoxHelper::answerFileDialog(const QString& path)
{
    m_fileAnswers.enqueue(path);
}

bool ModalBoxHelper::waitForBoxes(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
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
    m_boxes.clear();
    m_fileDialogs.clear();
    m_answers.clear();
    m_fileAnswers.clear();
}

void ModalBoxHelper::slot_poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || m_seen.contains(w))
            continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            m_seen.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] { m_seen.remove(w); });
            handle(box);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            m_seen.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] { m_seen.remove(w); });
            handle(dialog);
        }
    }
}

void ModalBoxHelper::handle(QMessageBox* box)
{
    Box record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.informativeText = box->informativeText();
    record.icon = box->icon();
    record.buttons = box->standardButtons();
    if (box->defaultButton())
        record.defaultButton = box->standardButton(box->defaultButton());
    for (QAbstractButton* b : box->buttons())
        record.buttonTexts.append(b->text());

    QAbstractButton* target = nullptr;
    if (!m_passive) {
        const Answer a = m_answers.isEmpty() ? Answer() : m_answers.dequeue();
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
    m_boxes.append(record);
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
    for (auto role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        for (QAbstractButton* b : buttons) {
            if (box->buttonRole(b) == role)
                return b;
        }
    }
    return box->defaultButton() ? box->defaultButton() : buttons.value(0);
}

} // namespace TestSupport
