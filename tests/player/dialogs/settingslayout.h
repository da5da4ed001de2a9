#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

// How a settings page lays out its controls: whole texts, side by side,
// inside the page.
namespace SettingsLayout {

// The page's own controls, by the prefixes of their names.
inline QList<QWidget*> pageControls(QWidget* page)
{
    static const QStringList prefixes{"lbl", "chk", "bt", "sb", "cb", "te", "sld", "lv"};
    QList<QWidget*> controls;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        const bool named = std::any_of(prefixes.begin(), prefixes.end(),
                                       [&name](const QString& prefix) { return name.startsWith(prefix); });
        if (named && widget->isVisible())
            controls << widget;
    }
    return controls;
}

inline QRect rectInPage(QWidget* control, QWidget* page)
{
    return QRect(control->mapTo(page, QPoint(0, 0)), control->size());
}

// Whether the whole text of a label, box or button fits.
inline bool showsWholeText(QWidget* control)
{
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control))
        return true;
    const QSize hint = control->sizeHint();
    if (control->hasHeightForWidth())
        return control->heightForWidth(control->width()) <= control->height();
    return hint.width() <= control->width() && hint.height() <= control->height();
}

// What is wrong with the shown page, one line per fault; empty when
// nothing is.
inline QStringList layoutFaults(QWidget* page)
{
    QStringList faults;
    const QList<QWidget*> controls = pageControls(page);
    for (int a = 0; a < controls.size(); ++a) {
        QWidget* control = controls.at(a);
        const QRect rect = rectInPage(control, page);
        if (!showsWholeText(control))
            faults << control->objectName() + " cuts its text";
        if (!page->rect().contains(rect))
            faults << control->objectName() + " lies outside the page";
        for (int b = a + 1; b < controls.size(); ++b) {
            QWidget* other = controls.at(b);
            const bool nested = control->isAncestorOf(other) || other->isAncestorOf(control);
            if (!nested && rect.intersects(rectInPage(other, page)))
                faults << control->objectName() + " overlaps " + other->objectName();
        }
    }
    return faults;
}

} // namespace SettingsLayout
