#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Edits the now-playing text published to the instant messenger, with
// %station%, %track% and %url% as placeholders; "Show" previews it with
// their descriptions. The dialog stores nothing. GUI thread only.
class LiveMessenger : public QDialog
{
    Q_OBJECT
public:
    explicit LiveMessenger(QWidget* parent = nullptr);

    void setString(const QString& text);
    // Without the blanks around it.
    QString string() const;
    QString previewText() const;

public slots:
    void slot_testClicked();

private:
    void buildForm();

    QLabel* m_help = nullptr;
    QLineEdit* m_string = nullptr;
    QLabel* m_test = nullptr;
    QPushButton* m_testButton = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
