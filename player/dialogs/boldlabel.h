#pragma once

#include <QString>

class QLabel;
class QWidget;

// A named label in the bold weight of the dialog forms.
QLabel* makeBoldLabel(const QString& text, const QString& objectName, QWidget* parent);
