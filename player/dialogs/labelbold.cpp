#include "player/dialogs/labelbold.h"

#include <QFont>

LabelBold::LabelBold(QWidget* parent)
    : QLabel(parent)
{
    // A font that sets nothing but the weight inherits all the rest.
    QFont bold;
    bold.setBold(true);
    setFont(bold);
}

LabelBold::LabelBold(const QString& text, const QString& objectName, QWidget* parent)
    : LabelBold(parent)
{
    setText(text);
    setObjectName(objectName);
}
