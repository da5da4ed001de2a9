#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class QWidget;

namespace QT_EXT {

class IPCSocket;

// One running copy per user and id: the first copy takes a lock file and
// listens on a local server; a later copy hands its message to it with
// sendMessage and ends. The default id is the program's file path, so copies
// installed in different folders do not see each other.
//
// Threads: GUI thread only.
class QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(int& argc, char** argv);
    QtSingleApplication(const QString& id, int& argc, char** argv);
    ~QtSingleApplication() override;

    QString id() const;
    // True in the copy that holds the lock and takes the messages.
    bool isPrimary() const { return m_socket != nullptr; }
    bool sendMessage(const QString& message, int timeout = 5000);
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    void receiveMessageList(const QStringList& texts);
    // Gives up the server and the lock before this copy ends, so that a
    // copy started now becomes the running one.
    void release();

signals:
    void messageReceived(const QString& message);

private slots:
    void slot_messageReceived(const QString& message);

private:
    void start(const QString& id);
    void activateWindow();

    QString m_id;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    // Set only in the copy that holds the lock.
    IPCSocket* m_socket = nullptr;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};

} // namespace QT_EXT
