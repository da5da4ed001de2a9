/*
 * Chooses a fixed Qt style sheet by widget kind and theme, and puts one on a widget.
 * applyStyleSheet goes from widget to kind through a table of class names, takes that kind's sheet
 * from AppSettings, and narrows its selectors to the widget's object name before setting it.
 * themeStyleSheet serves the sheets themselves from one switch per theme, where a kind without a
 * case gets an empty text.
 */
#include "player/storage/stylesheets.h"

#include "player/storage/appsettings.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// Macros rather than constants, because the compiler joins them with the string literals around
// them. HEADER_GRADIENT is undefined later than DARK_COLORS since headerGradient still needs it.
#define DARK_COLORS "background-color: rgb(89, 89, 89); color: rgb(229, 229, 229);"
#define HEADER_GRADIENT                                                                  \
    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop:0.5 #505050, "         \
    "stop:0.6 #434343, stop:1 #656565)"

// Of equally specific rules the later one wins, so a selected alternate row would take the plain
// alternate colours; the rule with both states keeps it in the selection colour.
const char kDarkTreeView[] =
    "QTreeView { color: white; alternate-background-color: rgb(49,49,49); background-color: rgb(71, 71, 71); }\n"
    "QTreeView::item { color: rgb(229, 229, 229); background-color: rgb(71, 71, 71); }\n"
    "QTreeView::item:selected { color: white; background-color: rgb(144,200,226); }\n"
    "QTreeView::item:alternate { color: white; background-color: rgb(49,49,49); }\n"
    "QTreeView::item:alternate:selected { color: white; background-color: rgb(144,200,226); }\n"
    "QTreeView::item:hover { color: white; background-color: rgb(108,108,108); }\n"
    "QHeaderView::section { background-color: rgb(146,146,146); color: black; font-weight: bold; "
    "padding-left: 4px; padding-top: 2px; padding-bottom: 2px; border: 1px solid lightgray; }";

const char kDarkListView[] =
    "QListView { color: rgb(229, 229, 229); background-color: rgb(89, 89, 89); }\n"
    "QListView::item { color: rgb(229, 229, 229); background-color: rgb(89, 89, 89); }\n"
    "QListView::item:selected { color: rgb(241, 241, 241); background-color: rgb(148, 148, 148); }\n"
    "QListView::item:hover { color: rgb(241, 241, 241); background-color: rgb(148, 148, 148); }\n"
    "QHeaderView::section { background-color: " HEADER_GRADIENT "; color: white; padding-left: 4px; "
    "border: 1px solid #6c6c6c; }";

const char kDarkSlider[] =
    "QSlider::groove:horizontal { border: 1px solid #999999; height: 4px; "
    "background: qlineargradient(spread:reflect, x1:0, y1:0.557, x2:0, y2:0, "
    "stop:0 rgba(55, 55, 55, 255), stop:1 rgba(255, 255, 255, 255)); margin: 2px 0; border-radius: 3px; }\n"
    "QSlider::handle::horizontal { background: qlineargradient(spread:pad, x1:1, y1:0.505, x2:1, y2:0, "
    "stop:0 rgba(44, 101, 185, 252), stop:1 rgba(255, 255, 255, 255)); border: 1px solid #5c5c5c; "
    "width: 8px; margin: -3px 0; border-radius: 4px; }";

// The result points to static text, so it stays valid and must not be freed. Status bars have no
// case here and get the empty text.
const char* darkSheet(int kind)
{
    switch (kind) {
    case StyleSheetWidget:
        return "QWidget { " DARK_COLORS " }";
    case StyleSheetTreeView:
        return kDarkTreeView;
    case StyleSheetListView:
        return kDarkListView;
    case StyleSheetPushButton:
        return "QPushButton { " DARK_COLORS " }";
    case StyleSheetLabel:
        return "QLabel { " DARK_COLORS " }";
    case StyleSheetFrame:
        return "QFrame { " DARK_COLORS " }";
    case StyleSheetSlider:
        return kDarkSlider;
    default:
        return "";
    }
}

// Tree views, push buttons, status bars and sliders fall to the default and get the empty text in
// the light theme.
const char* lightSheet(int kind)
{
    switch (kind) {
    case StyleSheetWidget:
        return "QWidget { background-color: lightsteelblue; }";
    case StyleSheetListView:
        return "QListView { background-color: white; color: black; }";
    case StyleSheetLabel:
        return "QLabel { background-color: white; color: black; }";
    case StyleSheetFrame:
        return "QFrame { background-color: lightsteelblue; }";
    default:
        return "";
    }
}

#undef DARK_COLORS

struct SheetKind
{
    const char* className;
    int kind;
};

// The first class the widget inherits decides; a label is a frame too.
const SheetKind kSheetKinds[] = {
    {"QListView", StyleSheetListView},     {"QTreeView", StyleSheetTreeView}, {"QFrame", StyleSheetFrame},
    {"QPushButton", StyleSheetPushButton}, {"QStatusBar", StyleSheetStatusBar}, {"QSlider", StyleSheetSlider},
    {"QWidget", StyleSheetWidget},
};

} // namespace

QString headerGradient()
{
    return QStringLiteral(HEADER_GRADIENT);
}

#undef HEADER_GRADIENT

QString themeStyleSheet(int kind, bool dark)
{
    return QString::fromLatin1(dark ? darkSheet(kind) : lightSheet(kind));
}

// With class "QListView" and name "stations", "QListView::item" becomes
// "QListView#stations::item": the colon is no word character, so the class name still counts as
// whole.
QString scopedStyleSheet(const QString& sheet, const QString& className, const QString& objectName)
{
    if (objectName.isEmpty())
        return sheet;
    // Whole names only: "QTreeWidgetItem" is another class than "QTreeWidget",
    // and "#QTreeWidget" an object's name.
    const QRegularExpression ownClass(
        QStringLiteral("(?<![\\w#])%1(?!\\w)").arg(QRegularExpression::escape(className)));
    return QString(sheet).replace(ownClass, className + QLatin1Char('#') + objectName);
}

void applyStyleSheet(QWidget* widget)
{
    if (!widget)
        return;
    // List and tree views inherit QFrame, so their entries must stand before it. QWidget matches
    // every widget and must stay last, or the entries after it would not be reached.
    for (const SheetKind& entry : kSheetKinds) {
        if (!widget->inherits(entry.className))
            continue;
        const QString sheet = AppSettings::instance().styleSheet(entry.kind);
        // The class name is the table's, not the widget's own: a QTreeWidget gets
        // "QTreeView#name", which still matches because type selectors cover subclasses.
        widget->setStyleSheet(scopedStyleSheet(sheet, QLatin1String(entry.className), widget->objectName()));
        return;
    }
}
