#pragma once

// The fixed texts of the HTML station list's pages: the page head with its
// style sheet and scripts, the row templates and the pieces of the header,
// paging and clear-filter links. Placeholders are upper-case words in
// braces.
namespace StationViewTemplates {

// Head, style sheet and scripts; ends with "{CLEAR_FILTER}", no body tag.
extern const char kPage[];
extern const char kStationsTableStart[];
extern const char kPlainTableStart[];
extern const char kStationsTableEnd[];
extern const char kPlainPageEnd[];
extern const char kHeaderCell[];
extern const char kFilterPopup[];
extern const char kClearFilterLink[];
extern const char kCacheLink[];
extern const char kPageClose[];
// Three table rows per station.
extern const char kStationRow[];
// The flag and place of a station, in its row and when it is refreshed.
extern const char kCountryCell[];
// One logo cell per station.
extern const char kLogoCell[];

} // namespace StationViewTemplates
