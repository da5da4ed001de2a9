/*
 * Builds a QLabel and sets bold on a copy of its own font, keeping family and size.
 */
#include "player/dialogs/boldlabel.h"

#include <QFont>
#include <QLabel>

QLabel* makeBoldLabel(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
