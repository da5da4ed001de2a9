#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QWidget>

// What the line and text edit tests look at: the hint's grey pixels and the
// accelerators of the context menu.

// True when the widget's picture holds the disabled text colour of its palette.
inline bool showsHint(QWidget& edit)
{
    const QImage picture = edit.grab().toImage();
    const QRgb hintColour = edit.palette().color(QPalette::Disabled, QPalette::Text).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == hintColour)
                return true;
        }
    }
    return false;
}

// Opens the context menu through `target` and returns, for each entry, the
// letter that carries its accelerator in lower case ("" for none).
inline QStringList contextMenuLetters(QWidget* edit, QWidget* target)
{
    QStringList letters;
    QTimer::singleShot(50, [&letters] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString text = action->text().section('\t', 0, 0);
            const int amp = text.indexOf('&');
            const bool marked = amp >= 0 && amp + 1 < text.length() && text.at(amp + 1) != '&';
            letters << (marked ? text.mid(amp + 1, 1).toLower() : QString());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    return letters;
}

inline bool allDifferentAndSet(const QStringList& letters)
{
    return !letters.contains(QString()) && QSet<QString>(letters.begin(), letters.end()).size() == letters.size();
}
