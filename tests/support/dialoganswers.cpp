/*
 * A timer scans the application's top-level widgets every 15 ms and hands each newly shown dialog
 * the next entry of a first-in, first-out queue. The test queues its answers before it calls the
 * code that opens the dialogs, since a modal exec() blocks that code until the dialog is closed
 * from the timer's slot.
 */
#include "tests/support/dialoganswers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace TestSupport {

DialogAnswers::DialogAnswers(QObject* parent)
    : QObject(parent)
{
    // Timers keep firing inside the nested event loop of a modal exec().
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::slot_poll);
    m_timer.start(15);
}

void DialogAnswers::accept(int value)
{
    m_answers.enqueue({true, value, {}});
}

void DialogAnswers::acceptAfter(const std::function<void(QDialog*)>& fill)
{
    m_answers.enqueue({true, 0, fill});
}

void DialogAnswers::reject()
{
    m_answers.enqueue({false, 0, {}});
}

void DialogAnswers::rejectAfter(const std::function<void(QDialog*)>& fill)
{
    m_answers.enqueue({false, 0, fill});
}

void DialogAnswers::slot_poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() || qobject_cast<QMessageBox*>(dialog) ||
            qobject_cast<QFileDialog*>(dialog) || m_handled.contains(dialog))
            continue;
        // Noted before it is handled: a fill callback or a click may run an event loop of its own,
        // and the next poll would otherwise answer the same dialog twice. The QPointer turns null
        // once the dialog is deleted, so a later dialog at the same address still counts as new.
        m_handled.append(dialog);
        handle(dialog);
    }
}

void DialogAnswers::handle(QDialog* dialog)
{
    QString record = QString::fromLatin1(dialog->metaObject()->className());
    auto* input = qobject_cast<QInputDialog*>(dialog);
    if (input)
        record += QStringLiteral(": ") + input->windowTitle() + QStringLiteral(" | ") + input->labelText();
    m_seen.append(record);
    const Answer answer = m_answers.isEmpty() ? Answer() : m_answers.dequeue();
    // Set before the fill callback runs, so the callback has the last word on the value.
    if (input && answer.accept)
        input->setIntValue(answer.value);
    if (answer.fill)
        answer.fill(dialog);
    // As the user would: through the dialog's own buttons where it has them.
    const QDialogButtonBox::StandardButton which = answer.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
    auto* box = dialog->findChild<QDialogButtonBox*>();
    if (QPushButton* button = box ? box->button(which) : nullptr)
        button->click();
    else
        dialog->done(answer.accept ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace TestSupport
