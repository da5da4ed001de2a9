#pragma once

#include <QString>

class QLabel;

// What the account dialogs share: their status line and the test of an
// e-mail address.
namespace AccountForms {

// Red for an error, blue otherwise; the colour first, then the text.
void showStatus(QLabel* label, const QString& text, bool error);
// The first "@" exists and is not the first character.
bool isEmailAddress(const QString& text);

} // namespace AccountForms
