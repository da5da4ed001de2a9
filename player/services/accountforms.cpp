/*
 * Styles and fills a status label, and checks addresses only loosely: "a@" passes, "@b" and empty
 * text do not.
 */
#include "player/services/accountforms.h"

#include <QLabel>

namespace AccountForms {

void showStatus(QLabel* label, const QString& text, bool error)
{
    label->setStyleSheet(error ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    label->setText(text);
}

bool isEmailAddress(const QString& text)
{
    return text.indexOf(QLatin1Char('@')) > 0;
}

} // namespace AccountForms
