#pragma once

#include <QDialog>

class LabelClick;
class QDialogButtonBox;
class QLabel;
class QTextEdit;

// The About box: name and version, the signed-in user, the audio library's
// version and the credits. Opening it starts a quiet check for a newer
// version of the program. GUI thread only.
class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);

    QTextEdit* textEdit() const { return m_textEdit; }
    LabelClick* pictureLabel() const { return m_picture; }

private:
    void buildForm();
    static QString aboutText();

    LabelClick* m_picture = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_name = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QLabel* m_help = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
