#include "player/dialogs/scopedstylesheet.h"

#include "player/storage/stylesheets.h"

#include <QRegularExpression>
#include <QWidget>

QString headerViewStyleSheet()
{
    return QStringLiteral("QHeaderView::section { background-color: %1; color: white; }").arg(headerGradient());
}

QString headerLabelStyleSheet()
{
    return QStringLiteral("QLabel { background-color: %1; color: white; padding-left: 4px; border: 1px solid #6c6c6c; }")
        .arg(headerGradient());
}

void setScopedStyleSheet(QWidget* widget, const QString& sheet, bool scoped)
{
    if (!widget)
        return;
    const QString name = widget->objectName();
    if (!scoped || name.isEmpty()) {
        widget->setStyleSheet(sheet);
        return;
    }
    // Whole names only: "QTreeWidgetItem" is another class than "QTreeWidget",
    // and "#QTreeWidget" an object's name.
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    const QRegularExpression ownClass(
        QStringLiteral("(?<![\\w#])%1(?!\\w)").arg(QRegularExpression::escape(className)));
    widget->setStyleSheet(QString(sheet).replace(ownClass, className + QLatin1Char('#') + name));
}
