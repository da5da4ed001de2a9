/*
 * Holds the HTML pieces from which a station page is put together: the head with its styles and
 * script, table starts and ends, header cells, links, and one station as table rows or as a logo
 * tile. The pieces are constant text with uppercase names in braces that have to be replaced
 * before the page is shown. They depend on each other through element ids, CSS classes and the
 * script functions of the page head, so renaming one of these in a piece means changing it in the
 * others too.
 */
#include "player/panes/stationviewtemplates.h"

namespace StationViewTemplates {

// Styles and script use braces of their own, so only whole tokens such as {HEADER_COLOR_BACK} may
// be replaced. The change functions ignore an unknown id, and scrollToStation then goes to the
// top, as findPos(null) is 0. A tip must be displayed before placeTip measures it, since a hidden
// element has width 0. With a window 800 wide, x 700 and a tip 100 wide, left 720 leaves -50,
// below 20, so it flips to 580. Handlers use this because the loop's var is shared by them all.
// Tips inserted after DOMContentLoaded get no handlers.
const char kPage[] = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Station View</title>
<style type="text/css">
body { font-family: {BODY_FONT_FAMILY}; font-size: {BODY_FONT_SIZE}; background-color: {BODY_COLOR_BACK};
       color: {BODY_COLOR_TEXT}; margin: 4px; }
a { color: {STATION_ROW_COLOR_TEXT}; }
a:focus { outline: none; }
table.stations { border-collapse: collapse; font-family: {TABLE_FONT_FAMILY}; font-size: {TABLE_FONT_SIZE}; }
table.clsTable { width: 100%; font-family: {TABLE_FONT_FAMILY}; font-size: {TABLE_FONT_SIZE}; }
table.page { font-family: {TABLE_PAGE_FONT_FAMILY}; font-size: {TABLE_PAGE_FONT_SIZE};
             border-bottom: 1px {BORDER_BOTTOM_STYLE} {BORDER_BOTTOM_COLOR}; }
td.header { font-weight: bold; font-size: 9pt; background-color: {HEADER_COLOR_BACK};
            border: 2px solid {BODY_COLOR_BACK}; color: {HEADER_COLOR_TEXT}; }
td.header a { color: {HEADER_COLOR_TEXT}; text-decoration: none; }
.div_header_sort { display: inline; }
.div_header_filter { display: inline; padding-left: 4px; }
.clsFilterURL { background-color: white; color: blue; font-size: large; font-weight: bold; border-radius: 4px;
                padding: 2px 6px; }
.clsSortImage { width: 16px; height: 16px; margin-left: 6px; vertical-align: middle; }
.clsFilterMenu { margin-left: -2px; }
.clsFilterImage { width: 12px; height: 12px; }
.clsSelPage { color: black; text-decoration: none; }
tr.comment td { font-style: italic; border-bottom: 1px {BORDER_BOTTOM_STYLE} {BORDER_BOTTOM_COLOR}; }
.clsCoverArt2 { width: {LOGO_WIDTH}px; height: {LOGO_HEIGHT}px; border-radius: {BORDER_RADIUS}; border: 0; }
.clsFlagImage { border: 0; vertical-align: middle; }
.clsTinyImage { width: 12px; height: 12px; }
.clsSmallImage { width: 16px; height: 16px; border: 0; }
.clsFavImage { width: 16px; height: 16px; }
.small_button { width: 16px; height: 16px; border: 0; margin-right: 4px; }
.clsMacLabel { display: inline; color: white; font-size: 7pt; font-weight: bold; padding: 1px 4px;
               border-radius: 3px; margin-right: 2px; }
.clsMacToolbar { padding-right: 4px; }
.clsStationName { color: {STATION_NAME_COLOR_TEXT}; }
.clsLabelURL { text-decoration: none; }
ul.inline-tags { display: inline; margin: 0; padding: 0; }
ul.inline-tags li { display: inline; list-style: none; }
.ngg-gallery-thumbnail-box { width: 25%; float: left; }
.ngg-gallery-thumbnail { text-align: center; margin: 4px; }
.album { position: relative; }
.album a.{CLASS_LISTEN_URL} { position: absolute; left: 16px; top: 16px; width: 48px; height: 48px; display: none;
                             background-image: url({PLAY_IMAGE}); background-repeat: no-repeat; }
.album:hover a.{CLASS_LISTEN_URL} { display: block; }
.album a.{CLASS_LISTEN_URL}:hover { background-image: url({PLAY_OVER_IMAGE}); }
.tip { display: none; position: fixed; z-index: 10; background-color: #FFFFE1; color: black;
       border: 1px solid #767676; padding: 4px; }
</style>
<script type="text/javascript">
function byId(id) { return document.getElementById(id); }
function changeElemTitle(id, str) { var e = byId(id); if (e) e.title = str; }
function changeInnerText(id, str) { var e = byId(id); if (e) e.innerText = str; }
function changeInnerHtml(id, str) { var e = byId(id); if (e) e.innerHTML = str; }
function changeImageSrc(id, src) { var e = byId(id); if (e) e.src = src; }
function findPos(obj) {
    var top = 0;
    while (obj) { top += obj.offsetTop; obj = obj.offsetParent; }
    return top;
}
function scrollToStation(id) {
    try { window.scrollTo(0, findPos(byId(id))); } catch (e) { alert(e); }
}
function mainTableMouseOver(id) { var e = byId(id); if (e) e.style.display = "inline"; }
function mainTableMouseOut(id) { var e = byId(id); if (e) e.style.display = "none"; }
var coverArtSrc = "";
function onCoverArtOver(elem) { coverArtSrc = elem.src; }
function onCoverArtOut(elem) { coverArtSrc = elem.src; }
function placeTip(tip, x, y) {
    var left = x + 20, top = y + 20;
    if (window.innerWidth - (left + tip.offsetWidth + 30) < 20) left = x - tip.offsetWidth - 20;
    if (window.innerHeight - (top + tip.offsetHeight) < 20) top = y - tip.offsetHeight - 20;
    tip.style.left = left + "px";
    tip.style.top = top + "px";
}
function tipOf(trigger) { return trigger.getElementsByClassName("tip")[0]; }
function initToolTips() {
    var triggers = document.getElementsByClassName("tip_trigger");
    for (var i = 0; i < triggers.length; ++i) {
        var trigger = triggers[i];
        trigger.onmouseover = function (ev) { var t = tipOf(this); if (t) { t.style.display = "block"; placeTip(t, ev.clientX, ev.clientY); } };
        trigger.onmousemove = function (ev) { var t = tipOf(this); if (t) placeTip(t, ev.clientX, ev.clientY); };
        trigger.onmouseout = function () { var t = tipOf(this); if (t) t.style.display = "none"; };
    }
}
document.addEventListener("DOMContentLoaded", initToolTips);
</script>
</head>
{CLEAR_FILTER})HTML";

// The header token follows the opening tag directly, so its replacement has to be table content
// such as a complete row.
const char kStationsTableStart[] = "<table class=\"stations\" border=\"0\" width=\"100%\">{HEADER}";
// Takes its font from the clsTable rule of the page head and has no header token.
const char kPlainTableStart[] = "<table width=\"100%\" class=\"clsTable\">";
// Closes either of the two table starts above.
const char kStationsTableEnd[] = "</table>";
// Leaves its div open, so what is appended next is shown inside the box shifted right by 40%.
const char kPlainPageEnd[] = "<div style=\"position: relative; left: 40%;\">";

// Hovering shows the element whose id is {ID_HEADER_FILTER}, which is the id kFilterPopup gives
// its div; both must get the same value, and a different one for each column, or the wrong menu
// opens. A column without a popup is harmless, since the script checks for a missing element.
// Moving onto a link inside the cell fires out and then over again, so the menu stays visible.
const char kHeaderCell[] =
    "<td valign=\"bottom\" class=\"header\" onmouseover=\"mainTableMouseOver('{ID_HEADER_FILTER}')\" "
    "onmouseout=\"mainTableMouseOut('{ID_HEADER_FILTER}')\">\n"
    "\t\t\t\t\t\t\t\t\t\t <div class=\"div_header_sort\"><a href=\"{SORT_URL}\" title=\"{SORT_TITLE}\" "
    "class=\"{SORT_CLASS}\"/>{SORT_TEXT}</a>{SORT_IMAGE}</div>\n"
    "\t\t\t\t\t\t\t\t\t\t <div class=\"div_header_filter\"><a href=\"{FILTER_CLEAR_URL}\" "
    "title=\"{FILTER_CLEAR_TITLE}\" class=\"{FILTER_CLEAR_CLASS}\"/>{FILTER_CLEAR_TEXT}</a>{FILTER_IMAGE_URL}</div>"
    "</td>";

// Starts hidden; mainTableMouseOver switches it to inline and mainTableMouseOut back to none, both
// by this id.
const char kFilterPopup[] = "<div id=\"{ID_HEADER_FILTER}\" class=\"clsFilterMenu\" style=\"display:none;\"><a "
                            "href=\"{FILTER_URL}\" title=\"{FILTER_TITLE}\" class=\"{FILTER_CLASS}\"/>{FILTER_TEXT}</a></div>";
// Shares its address, title and text tokens with the clear link in kHeaderCell, so one set of
// values can fill both.
const char kClearFilterLink[] = "<div style=\"display:inline; margin-right: 8px;\"><a href=\"{FILTER_CLEAR_URL}\" "
                                "class=\"clsFilterURL\" title=\"{FILTER_CLEAR_TITLE}\">{FILTER_CLEAR_TEXT}</a></div>";
const char kCacheLink[] = "<div style=\"display:inline; margin-right: 8px;\"><a href=\"{CACHE_URL}\" "
                          "title=\"{CACHE_TITLE}\">{CACHE_TEXT}</a></div>";
// Ends the body and document that kPage began; the cache token stands before the closing tags so
// that its replacement is still page content.
const char kPageClose[] = "{CACHE}</body></html>";

const char kStationRow[] =
    "{START_DIV_STATION_ROW}"
    "<tr style=\"background-color: {STATION_ROW_COLOR_BACK}; color: {STATION_ROW_COLOR_TEXT};\">"
    "<td rowspan=\"3\" width=\"{LOGO_COL_WIDTH}\" valign=\"top\">"
    "<a href=\"{MENU_URL}\" class=\"{CLASS_LISTEN_URL}\" {MOUSEOVER_SHOW_COMMENT}>"
    "<img src=\"{STATION_LOGO}\" id=\"{ID_STATION_LOGO}\" class=\"{CLS_COVER_ART}\" title=\"{TITLE_STATION_LOGO}\" "
    "onmouseover=\"onCoverArtOver(this)\" onmouseout=\"onCoverArtOut(this)\"/></a></td>"
    "<td id=\"{ID_STATION_NAME}\" style=\"height: 14px;\"><a href=\"{STATION_CONTEXT_MENU_URL}\" "
    "class=\"clsStationName\" style=\"text-decoration: none; color: {STATION_ROW_COLOR_TEXT};\">"
    "<b>{STATION_NAME}</b></a></td>"
    "<td id=\"{ID_STATION_GENRE}\" class=\"clsGenre\">{STATION_GENRE}</td>"
    "<td id=\"{ID_STATION_COUNTRY}\"><a href=\"{STATION_COUNTRY_URL}\"><img src=\"{STATION_COUNTRY_FLAG}\" "
    "class=\"clsFlagImage\"/></a><div style=\"display:inline;margin-top:0px;padding-left:3px;\">{STATION_COUNTRY}"
    "</div></td>"
    "<td><div id=\"{ID_STREAM_TYPE}\">{STATION_STREAM_TYPES}</div></td>"
    "<td><div id=\"{ID_BITRATE}\" class=\"clsMacLabel\" style=\"background-color: {BITRATE_COLOR};\">"
    "{STATION_BITRATES}</div></td>"
    "<td>{STATION_METADATA_IMAGE}</td>"
    "{EXTRA_COLUMNS}</tr>"
    "<tr style=\"background-color: {STATION_ROW_COLOR_BACK}; color: {STATION_ROW_COLOR_TEXT};\">"
    "<td colspan=\"{COL_SPAN}\" style=\"height: 28px;\" {MOUSEOVER_ROW}>"
    "<div id=\"{ID_DIV_PLAY}\" class=\"clsMacToolbar\" style=\"display: none; float: left;\">"
    "<a href=\"{LISTEN_URL}\" title=\"{LISTEN_URL_TITLE}\" id=\"{ID_LISTEN_URL}\">"
    "<img src=\"{PLAY_IMAGE}\" id=\"{ID_LISTEN_IMAGE}\" class=\"small_button\"/></a>"
    "{SCHEDULE_STATION_HTML}"
    "<a href=\"{MENU_URL}\" title=\"{MENU_URL_TITLE}\"><img src=\"{MENU_IMAGE}\" class=\"small_button\"/></a></div>"
    "{FAVORITES_IMAGE_HTML}"
    "<div id=\"{ID_SCHEDULED_IMAGE}\" style=\"display: inline;\">{SCHEDULED_STATION_HTML}</div>"
    "<div id=\"{ID_RECORDING_IMAGE}\" style=\"display: inline;\">{RECORDING_STATION_HTML}</div>"
    "<div id=\"{ID_STATION_EDIT_URLS}\" style=\"display: {COMMENT_VISIBLE};\">"
    "<div id=\"{ID_STATION_COMMENT}\" title=\"{STATION_NAME_TITLE}\" style=\"display: inline;\">"
    "<i>{STATION_COMMENT}</i></div></div></td></tr>"
    "<tr class=\"comment\" style=\"background-color: {STATION_ROW_COLOR_BACK}; color: {STATION_ROW_COLOR_TEXT};\">"
    "<td colspan=\"{COL_SPAN}\"></td></tr>"
    "{END_DIV_STATION_ROW}";

// The listen link has no text: it is the 48 pixel play image that the .album rules of kPage show
// on hover, so {CLASS_LISTEN_URL} must get the same value here and there. Its offset of 16 centres
// it on a logo starting at the album's corner, as 16 + 48 + 16 is the fixed logo size of 80. The
// logo id names the outer box here, not the image as in kStationRow. The suffix _tt gives the name
// link an address different from that of the logo link.
const char kLogoCell[] =
    "<td><div id=\"{ID_STATION_LOGO}\" class=\"ngg-gallery-thumbnail-box\" style=\"width: 25%;\">"
    "<div class=\"ngg-gallery-thumbnail\"><div class=\"album\">"
    "<a href=\"{STATION_CONTEXT_MENU_URL}\"><img src=\"{STATION_LOGO}\" width=\"80\" height=\"80\"/></a>"
    "<a href=\"{LISTEN_URL}\" class=\"{CLASS_LISTEN_URL}\"></a>"
    "<a href=\"{STATION_CONTEXT_MENU_URL}_tt\" class=\"clsLabelURL\"><b>{STATION_NAME}</b></a>"
    "{EXTRA_COLUMNS}</div></div></div></td>";

} // namespace StationViewTemplates
