#pragma once

#include <QString>

class QFont;

// The plain page of the program's HTML views: a style block with the font
// and the theme's colours, and a body that is the placeholder "{BODY}".
QString htmlPageHeader(const QFont& font);
