/*
 * Builds the style sheets of list headers and tool box tabs and puts a sheet on a widget. The two
 * header sheets differ only in their selector, so a change in headerRule reaches both.
 */
#include "player/dialogs/scopedstylesheet.h"

#include "player/storage/stylesheets.h"

#include <QWidget>

namespace {

// The declarations that header sections and header labels share.
QString headerRule(const char* selector)
{
    return QStringLiteral("%1 { background-color: %2; color: white; padding-left: 4px; border: 1px solid #6c6c6c; }")
        .arg(QLatin1String(selector), headerGradient());
}

} // namespace

QString headerViewStyleSheet()
{
    return headerRule("QHeaderView::section");
}

QString headerLabelStyleSheet()
{
    return headerRule("QLabel");
}

QString toolBoxStyleSheet()
{
    return QStringLiteral(
        "QToolBox::tab { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #E1E1E1, "
        "stop: 0.4 #DDDDDD, stop: 0.5 #D8D8D8, stop: 1.0 #D3D3D3); border-radius: 5px; color: black; }\n"
        "QToolBox::tab:selected { font: bold; color: black; }");
}

void setScopedStyleSheet(QWidget* widget, const QString& sheet, bool scoped)
{
    if (!widget)
        return;
    // A sheet also applies to the widget's children, so unscoped rules reach matching widgets
    // inside it.
    if (!scoped) {
        widget->setStyleSheet(sheet);
        return;
    }
    // metaObject() is virtual, so this is the widget's own class, not QWidget; a subclass without
    // Q_OBJECT reports its base class.
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    widget->setStyleSheet(scopedStyleSheet(sheet, className, widget->objectName()));
}
