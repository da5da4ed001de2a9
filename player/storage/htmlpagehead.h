#pragma once

#include <QString>

class QFont;

// The frame of the program's HTML pages: a style head in the colour theme
// and the font (the fixed fonts when it names no family), the caller's
// rules after the common ones so that they win, and "{BODY}" where the
// page's body goes. The rules may name the theme's colours as
// "{BACK_COLOR}" and "{FORE_COLOR}".
QString htmlPageHead(const QFont& font, const QString& extraRules = QString());
