#pragma once

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace TestSupport {

// Answers the dialogs the code under test opens, other than message boxes
// and file dialogs (ModalBoxHelper's), from a queue: accepted (an integer
// prompt with the queued value) or rejected, with the dialog's OK or
// Cancel button where it has one. A dialog with no queued answer is
// rejected.
class DialogAnswers : public QObject
{
    Q_OBJECT
public:
    explicit DialogAnswers(QObject* parent = nullptr);

    void accept(int value = 0);
    // Fills the dialog's form as a user would, then accepts it.
    void acceptAfter(const std::function<void(QDialog*)>& fill);
    void reject();
    // Changes the form as a user would, then cancels it.
    void rejectAfter(const std::function<void(QDialog*)>& fill);

    // Each dialog seen, in order: its class name, and for an input dialog
    // ": " with its title, " | " and its label.
    QStringList seen() const { return m_seen; }

private slots:
    void slot_poll();

private:
    struct Answer
    {
        bool accept = false;
        int value = 0;
        std::function<void(QDialog*)> fill;
    };

    void handle(QDialog* dialog);

    QTimer m_timer;
    QQueue<Answer> m_answers;
    QList<QPointer<QDialog>> m_handled;
    QStringList m_seen;
};

} // namespace TestSupport
