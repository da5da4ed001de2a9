#pragma once

#include <QColor>
#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QTimer>

#include <functional>

class QColorDialog;
class QDialog;
class QFontDialog;

namespace TestSupport {

// Watches for message boxes and file, colour and font dialogs that the code
// under test opens (modal or not), records them and answers them from a
// queue of answers. A box with no queued answer is closed with its escape
// button (else its default button); a file, colour or font dialog with none
// is cancelled. Other dialogs are handed to an action the test gives for
// their object name.
class ModalBoxHelper : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;
        QString informativeText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QStringList buttonTexts; // every button, in layout order
        QString answeredWith;    // text of the button that was clicked
        bool readsAsMarkup = false; // the box takes its text as markup
        Qt::WindowFlags flags;
    };

    struct FileDialog
    {
        QString title;
        QString directory;
        QStringList nameFilters;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        QFileDialog::Options options;
    };

    explicit ModalBoxHelper(QObject* parent = nullptr);

    void answer(QMessageBox::StandardButton button);
    void answerWithText(const QString& buttonText);
    // The next file dialog accepts this path; an empty path cancels it.
    void answerFileDialog(const QString& path);
    // The next colour dialog accepts this colour; an invalid one cancels it.
    void answerColorDialog(const QColor& color);
    // The next font dialog accepts this font.
    void answerFontDialog(const QFont& font);
    void cancelFontDialog();
    // Runs once for the next shown dialog of that object name.
    void onDialog(const QString& objectName, std::function<void(QDialog*)> action);
    // Stops answering: boxes are recorded and left open.
    void setPassive(bool passive) { m_passive = passive; }

    QList<Box> boxes() const { return m_boxes; }
    // The main text of every box seen, in order.
    QStringList texts() const;
    QList<FileDialog> fileDialogs() const { return m_fileDialogs; }
    // The colour or font each colour or font dialog opened with.
    QList<QColor> colorDialogs() const { return m_colorDialogs; }
    QList<QFont> fontDialogs() const { return m_fontDialogs; }
    // Processes events until `count` boxes were seen.
    bool waitForBoxes(int count, int timeoutMs = 5000);
    void clear();

private slots:
    void slot_poll();

private:
    struct Answer
    {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
    };

    void handle(QMessageBox* box);
    void handle(QFileDialog* dialog);
    void handle(QColorDialog* dialog);
    void handle(QFontDialog* dialog);
    bool handleOther(QWidget* widget);
    void watch(QWidget* widget);
    static QAbstractButton* fallbackButton(QMessageBox* box);

    QTimer m_timer;
    QSet<QObject*> m_seen;
    QQueue<Answer> m_answers;
    QQueue<QString> m_fileAnswers;
    QList<Box> m_boxes;
    QList<FileDialog> m_fileDialogs;
    QQueue<QColor> m_colorAnswers;
    QList<QColor> m_colorDialogs;
    // An invalid font (no family) cancels.
    QQueue<QFont> m_fontAnswers;
    QList<QFont> m_fontDialogs;
    QList<QPair<QString, std::function<void(QDialog*)>>> m_dialogActions;
    bool m_passive = false;
};

} // namespace TestSupport
