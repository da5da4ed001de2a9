/*
 * A timer polls for the modal sign-in dialog, then fills in the name and password and clicks its
 * button. The object has to exist before the code that opens the dialog runs: that call blocks,
 * and the poll fires from the event loop inside it.
 */
#pragma once

#include "player/dialogs/loginwidgetdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Answers the sign-in dialog once it is open.
class SignInAnswer : public QObject
{
public:
    // An empty user name closes the dialog.
    SignInAnswer(const QString& user, const QString& password)
        : m_user(user)
        , m_password(password)
    {
        connect(&m_poll, &QTimer::timeout, this, &SignInAnswer::poll);
        m_poll.start(20);
    }

    bool opened = false;

private:
    void poll()
    {
        auto* dialog = qobject_cast<LoginWidgetDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the click, so only one dialog is answered, even if it stays open.
        m_poll.stop();
        opened = true;
        if (m_user.isEmpty()) {
            dialog->btClose->click();
            return;
        }
        dialog->teUserName->setEditText(m_user);
        dialog->tePassword->setText(m_password);
        dialog->btSignIn->click();
    }

    QTimer m_poll;
    QString m_user;
    QString m_password;
};
