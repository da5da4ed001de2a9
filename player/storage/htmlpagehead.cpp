/*
 * Builds the frame of a page by replacing the braced marks of a fixed template. The extra rules go
 * in first, so that colour marks inside them are filled together with the template's own. "{BODY}"
 * is left for the caller.
 */
#include "player/storage/htmlpagehead.h"

#include "player/storage/appsettings.h"

#include <QFont>

namespace {

const QString kDefaultFonts = QStringLiteral("Segoe UI, Tahoma, Verdana, Arial, Sans-Serif");
const QString kDefaultFontSize = QStringLiteral("8");

// "{EXTRA_RULES}" has no indent or line end of its own: the replacement brings both, and without
// rules no blank line remains. The tblDefault class keeps its fonts and 9pt whatever font is
// passed.
const char kPageTemplate[] = "<html>\n"
                             "\t\t<head>\n"
                             "\t\t<title></title>\n"
                             "\t\t<style>\n"
                             "\t\tbody\n"
                             "\t\t{\n"
                             "\t\tfont-family: {FONT_FAMILY};\n"
                             "\t\tfont-size: {FONT_SIZE}pt;\n"
                             "\t\tbackground-color: {BACK_COLOR};\n"
                             "\t\tcolor: {FORE_COLOR};\n"
                             "\t\tbackground-image: none;\n"
                             "\t\tbackground-attachment: fixed;\n"
                             "\t\t}\n"
                             "\t\t.tblDefault\n"
                             "\t\t{\n"
                             "\t\tfont-family: Segoe UI, Tahoma, Verdana, Arial, Sans-Serif;\n"
                             "\t\tfont-size: 9pt;\n"
                             "\t\t}\n"
                             "{EXTRA_RULES}"
                             "\t\t</style>\n"
                             "\t\t</head>\n"
                             "\t\t<body>\n"
                             "\t\t{BODY}\n"
                             "\t\t</body>\n"
                             "</html>";

} // namespace

QString htmlPageHead(const QFont& font, const QString& extraRules)
{
    QString page = QString::fromLatin1(kPageTemplate);
    page.replace(QLatin1String("{EXTRA_RULES}"),
                 extraRules.isEmpty() ? QString() : QStringLiteral("\t\t") + extraRules + QLatin1Char('\n'));
    AppSettings::instance().fillHtmlColors(page);
    // An empty family switches both values to the defaults: the size of such a font is ignored and
    // 8pt is used.
    const bool plain = font.family().isEmpty();
    page.replace(QLatin1String("{FONT_FAMILY}"), plain ? kDefaultFonts : font.family());
    page.replace(QLatin1String("{FONT_SIZE}"), plain ? kDefaultFontSize : QString::number(font.pointSize()));
    return page;
}
