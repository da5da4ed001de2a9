#pragma once

#include <QString>

namespace QT_EXT {

// Makes HTML from a web site safe to show in the program's web views:
// script, iframe, object and applet elements (with their content), embed,
// meta, base and link tags, comments, event-handler attributes ("on...")
// and attributes whose value holds a "javascript:" address are removed;
// the rest is written anew, attribute values re-quoted. The content of
// elements that browsers read as plain text (style, title, textarea ...)
// keeps no "<". A "<" that opens no tag (browsers open one only before an
// ASCII letter) becomes "&lt;".
QString sanitizeHtml(const QString& html);

} // namespace QT_EXT
