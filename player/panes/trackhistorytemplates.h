#pragma once

// The fixed texts of the HTML track lists' pages: the page head with its
// style sheet and scripts, the row templates and the link fragments of a
// row. Placeholders are upper-case words in braces.
namespace TrackHistoryTemplates {

// Head, style sheet, scripts and the body's start.
extern const char kPageHead[];
extern const char kTableStart[];
extern const char kTableEnd[];
// Where the paging bar goes, and the document's end.
extern const char kPageEnd[];
// One track: cover, name, station and the links shown under the pointer.
extern const char kTrackRow[];
// One track of a music-discovery list: the play picture and the name.
extern const char kPlayTrackRow[];
extern const char kGoogleLink[];
extern const char kYouTubeLink[];
extern const char kLastFMLink[];
extern const char kBookmarkLink[];

} // namespace TrackHistoryTemplates
