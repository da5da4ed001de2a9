#include "qtextlib/buttonutils.h"

#include <QAbstractButton>
#include <QSet>

namespace QT_EXT {

namespace {

// A text's own accelerator is kept when its letter is still free; a taken
// letter loses every "&" of the text. An escaped "&&" is no accelerator.
// Returns true when the text is settled.
bool keepOwnAccelerator(QString& text, QSet<QChar>& used)
{
    const int amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.length())
        return false;
    const QChar c = text.at(amp + 1).toLower();
    if (c == QLatin1Char('&'))
        return false;
    if (used.contains(c)) {
        text.remove(QLatin1Char('&'));
        return false;
    }
    used.insert(c);
    return true;
}

// Puts "&" before the first character that is no blank and not yet used.
void addAccelerator(QString& text, QSet<QChar>& used)
{
    for (int i = 0; i < text.length(); ++i) {
        const QChar c = text.at(i).toLower();
        if (c == QLatin1Char(' ') || c == QLatin1Char('&') || used.contains(c))
            continue;
        used.insert(c);
        text.insert(i, QLatin1Char('&'));
        return;
    }
}

} // namespace

ButtonUtils::ButtonUtils(QObject* parent)
    : QObject(parent)
{
}

void ButtonUtils::setButtonAccelerators(const QList<QAbstractButton*>& buttons)
{
    QSet<QChar> used;
    QSet<QAbstractButton*> handled;
    for (QAbstractButton* button : buttons) {
        if (!button || handled.contains(button))
            continue;
        handled.insert(button);
        QString text = button->text();
        if (!keepOwnAccelerator(text, used))
            addAccelerator(text, used);
        button->setText(text);
    }
}

} // namespace QT_EXT
