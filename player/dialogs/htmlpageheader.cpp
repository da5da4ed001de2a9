/*
 * Fills a fixed template: the colours come from the current theme, the font family and size from
 * the caller's font. "{BODY}" stays in the result for the caller to replace.
 */
#include "player/dialogs/htmlpageheader.h"

#include "player/storage/appsettings.h"
#include "player/storage/colorinfo.h"

#include <QFont>

namespace {

// "%1" and "%2" are filled by arg(), the names in braces by replace(). A percent sign followed by
// a digit, added anywhere here, would be read as another place to fill.
const char kPlainPage[] = "<html>\n"
                     "\t\t<head>\n"
                     "\t\t<title></title>\n"
                     "\t\t<style>\n"
                     "\t\tbody\n"
                     "\t\t{\n"
                     "\t\tfont-family: {FONT_FAMILY};\n"
                     "\t\tfont-size: {FONT_SIZE}pt;\n"
                     "\t\tbackground-color: %1;\n"
                     "\t\tcolor: %2;\n"
                     "\t\tbackground-image: none;\n"
                     "\t\tbackground-attachment: fixed;\n"
                     "\t\t}\n"
                     "\t\t.tblDefault\n"
                     "\t\t{\n"
                     "\t\tfont-family: Segoe UI, Tahoma, Verdana, Arial, Sans-Serif;\n"
                     "\t\tfont-size: 9pt;\n"
                     "\t\t}\n"
                     "\t\t</style>\n"
                     "\t\t</head>\n"
                     "\t\t<body>\n"
                     "\t\t{BODY}\n"
                     "\t\t</body>\n"
                     "</html>";
const QString kPlainPageFamily = QStringLiteral("Segoe UI, Tahoma, Verdana, Arial, Sans-Serif");
const QString kPlainPageFontSize = QStringLiteral("8");

} // namespace

QString htmlPageHeader(const QFont& font)
{
    ColorInfo theme;
    AppSettings::instance().GetThemeColors(theme);
    // The colours go in before the font, so the family's text never passes through arg().
    QString page = QString::fromLatin1(kPlainPage).arg(theme.background.name(), theme.foreground.name());
    // Without a family the font's own size is ignored too, and both defaults apply.
    const bool noFamily = font.family().isEmpty();
    page.replace(QLatin1String("{FONT_FAMILY}"), noFamily ? kPlainPageFamily : font.family());
    page.replace(QLatin1String("{FONT_SIZE}"), noFamily ? kPlainPageFontSize : QString::number(font.pointSize()));
    return page;
}
