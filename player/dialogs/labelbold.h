#pragma once

#include <QLabel>
#include <QString>

// A caption of the forms in bold. Only the weight is its own: family and
// size follow the parent's font, also after the parent's font changes.
// GUI thread only.
class LabelBold : public QLabel
{
    Q_OBJECT
public:
    explicit LabelBold(QWidget* parent = nullptr);
    // A named caption with its text, as the forms make them.
    LabelBold(const QString& text, const QString& objectName, QWidget* parent);
};
