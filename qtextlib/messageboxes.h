#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// The message boxes and file dialogs of all three programs. The main window
// sets the program-wide title and default owner once; the settings below
// are plain variables of the GUI thread.
namespace QT_EXT {

// Created empty on first use, never null.
QString* messageBoxTitle();
void setMessageBoxTitle(const QString& title);
// A non-null widget becomes the default owner; returns the default owner.
QWidget* messageBoxParent(QWidget* widget = nullptr);
void setMessageBoxParent(QWidget* widget);
// System boxes: plain text without markup and without the informative text.
bool useNativeMessageBoxes();
bool setUseNativeMessageBoxes(bool on);
// Boxes announce their text to screen readers (see MessageBoxEx).
bool setSpeakMessageBoxes(bool on);
// Boxes shown from now on stay above every window, also another program's
// that stays on top itself. Returns the setting before.
bool setMessageBoxesOnTop(bool on);
// The system's text for the calling thread's last error.
void lastSystemErrorText(QString& out);

// A null parent means the default owner. Questions return the pressed
// QMessageBox::StandardButton.
void messageInformation(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
void messageWarning(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
void messageError(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
int messageYesNo(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
int messageYesNoCancel(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);

void showInformation(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
void showWarning(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
void showError(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
void showErrorMessage(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
// An error whose text came from outside the program (a server's answer):
// shown as it came, tags and entities included, never as markup.
void showPlainError(const QString& text, QWidget* parent = nullptr);
// The same for a notice whose text came from outside (a web page).
void showPlainInformation(const QString& text, QWidget* parent = nullptr);
int askYesNo(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
int askYesNoCancel(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
// The same question about a text from outside: shown as it came.
int askPlainYesNoCancel(const QString& text, QWidget* parent = nullptr);

// The text, an empty line and "Reason: " with the last system error.
void showErrorWithReason(const QString& text, const QString* informativeText = nullptr, QWidget* parent = nullptr);
// Presses timeoutButton by itself after timeoutMs (5000 when 0); 0 takes the
// default button, so a question that may lose the user's data names its
// harmless answer there.
int askYesNoTimed(QWidget* parent, const QString& text, int timeoutMs, int defaultButton, bool withCancel,
                  int timeoutButton = 0);

// Empty results when the user cancels.
QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                        const QString& folder = QString(), const QString& filter = QString(),
                        QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options());
QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                             const QString& folder = QString(), const QString& filter = QString(),
                             QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options());
QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                        const QString& folder = QString(), const QString& filter = QString(),
                        QString* selectedFilter = nullptr, const QString& defaultSuffix = QString(),
                        QFileDialog::Options options = QFileDialog::Options());
// A folder chooser; pass DontUseNativeDialog for the toolkit's own.
QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                             const QString& folder = QString(),
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);

} // namespace QT_EXT
