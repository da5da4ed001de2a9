#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class InputDlg;
}

// Shows a proposed file path for the user to keep or change.
class InputDlg : public QDialog
{
    Q_OBJECT
public:
    InputDlg(QWidget* parent, const QString& path);
    ~InputDlg() override;

    // The path as edited.
    QString text() const;

private:
    std::unique_ptr<Ui::InputDlg> ui;
};
