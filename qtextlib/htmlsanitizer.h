#pragma once

#include <QString>

namespace QT_EXT {

// Makes HTML from a web site safe to show in the program's web views:
// script, iframe, object and embed elements (with their content), comments,
// event-handler attributes ("on...") and attributes whose value is a
// "javascript:" address are removed; the rest is kept, attribute values
// re-quoted. A "<" that opens no tag becomes "&lt;".
QString sanitizeHtml(const QString& html);

} // namespace QT_EXT
