/*
 * Holds the HTML pieces from which a track page is joined: head, table start, one block per track,
 * table end and page end. Head placeholders are filled once per page, those of a row once per
 * track. The link pieces are put into a row first and have their own placeholders filled together
 * with the row's. The scripts in the head and the ids in the rows depend on each other, so they
 * must be changed together.
 */
#include "player/panes/trackhistorytemplates.h"

namespace TrackHistoryTemplates {

// The scripts find a row's parts by their ids: replacing "divAddToWishList" with
// "urlAddToWishList" in a block's id must give the id of its bookmark link, so the two may differ
// in that part alone. The SHOW placeholders stand inside function bodies and take a script
// statement that may use the parameter "elem". setDisplay() and its callers pass over an id that
// is not on the page, so a row may leave out its links.
const char kPageHead[] = R"html(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" lang="en" xml:lang="en">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
<title>Track History</title>
<style type="text/css">
body { font-family: Arial; font-size: 8pt; background-color: lightsteelblue; }
.clsTable { width: 100%; font-family: Arial; font-size: 9pt; }
table.main { border-spacing: 0; border: 0px solid #000; border-collapse: collapse; font-family: Arial; font-size: 8pt; }
table.page { border-spacing: 0; border: 0px solid #000; border-collapse: collapse; font-family: Arial; font-size: 9pt; }
table.main tr.odd td { background: #ffffcc; }
table.main tr.even td { background: #fdffee; }
.clsRowOdd, .clsRowEven { background: lightsteelblue; }
.clsCoverArt { width: {COVER_ART_WIDTH}px; height: {COVER_ART_HEIGHT}px; padding: 0px; border: 1px solid black; }
.clsCoverArt2 { width: {COVER_ART_WIDTH}px; height: {COVER_ART_HEIGHT}px; padding: 0px; border-width: 0px; }
.clsSelPage { color: black; text-decoration: none; }
.clsCmdImage { width: 16px; height: 16px; }
.linkAddToWishList, .linkRemoveFromWishList { color: Black; text-decoration: underline; display: none; }
</style>
<script type="text/javascript">
function Init() {}
function setDisplay(id, value) {
  var elem = document.getElementById(id);
  if (elem) elem.style.display = value;
}
function idMouseOver(id) { setDisplay(id, 'inline'); }
function idMouseOut(id) { setDisplay(id, 'none'); }
function imgMouseOver(id, src) { var elem = document.getElementById(id); if (elem) elem.src = src; }
function imgMouseOut(id, src) { imgMouseOver(id, src); }
function changeInnerHtml(id, str) { var elem = document.getElementById(id); if (elem) elem.innerHTML = str; }
function onPlayHistoryOver(elem) { elem.src = '{HTML_PATH}/play_history_selected.png'; }
function onPlayHistoryOut(elem) { elem.src = '{HTML_PATH}/play_history.png'; }
function onAddToWishListOver(elem) { if (elem) elem.src = '{HTML_PATH}/{ADD_TO_WISHLIST_IMAGE_OVER}'; }
function onAddToWishListOut(elem) { if (elem) elem.src = '{HTML_PATH}/{ADD_TO_WISHLIST_IMAGE_OUT}'; }
function onRemoveFromWishListOver(elem) { if (elem) elem.src = '{HTML_PATH}/{REMOVE_FROM_WISHLIST_IMAGE_OVER}'; }
function onRemoveFromWishListOut(elem) { if (elem) elem.src = '{HTML_PATH}/{REMOVE_FROM_WISHLIST_IMAGE_OUT}'; }
function onDivAddToWishListOver(elem) { {SHOW_ADD_TO_WISHLIST_TEXT_OVER}; }
function onDivAddToWishListOut(elem) { {SHOW_ADD_TO_WISHLIST_TEXT_OUT}; }
function showRemoveToWishListURL(elem, show) {
  setDisplay(elem.id.replace('divAddToWishList', 'urlAddToWishList'), show ? 'inline' : 'none');
}
function showAddWishListURL(elem, show) {
  var link = document.getElementById(elem.id.replace('divAddToWishList', 'urlAddToWishList'));
  if (link) {
    link.style.color = show ? 'black' : 'gray';
    link.style.textDecoration = show ? 'underline' : 'none';
  }
  var image = document.getElementById(elem.id.replace('divAddToWishList', 'idAddToWishList'));
  if (show) onAddToWishListOver(image); else onAddToWishListOut(image);
}
</script>
</head>
<body onload="Init()">
)html";

const char kTableStart[] = "<table class=\"main\" width=\"100%\">\n";
const char kTableEnd[] = "</table>\n";
// Closes the body and document that the page head opened, so it has to be the last piece.
const char kPageEnd[] = "{REFRESH}</body></html>";

// The first table row has just the cover cell, which spans itself and the four rows below it;
// adding or removing a row means changing the rowspan of 5 as well. The id of the hidden block
// occurs three times, twice in the pointer handlers and once on the block, and each must get the
// same value or the links never appear.
const char kTrackRow[] = R"html(<tr><td rowspan="5" width="{COVER_ART_WIDTH}px"><img class="{CLS_COVER_ART}" src="{TRACK_COVER_ART}" title="" /></td></tr>
<tr class="{ROW_CLASS}"><td id="{ID_TRACK_NAME}"><b>{TRACK_NAME}</b></td></tr>
<tr class="{ROW_CLASS}"><td>{TRACK_GENRE}</td></tr>
<tr class="{ROW_CLASS}"><td>{BUY_HTML}</td></tr>
<tr class="{ROW_CLASS}" onmouseover="idMouseOver('{DIV_ADD_TO_WISHLIST}')" onmouseout="idMouseOut('{DIV_ADD_TO_WISHLIST}')"><td><div id="{DIV_ADD_TO_WISHLIST}" style="display:none;">
{LASTFM}
{GOOGLE_YOUTUBE}
{BOOKMARK_HTML}
</div></td></tr>
)html";

// Here the cover cell spans two rows, its own and the name's. The play command is on the picture
// itself, so this row needs none of the link pieces below.
const char kPlayTrackRow[] = R"html(<tr><td rowspan="2" width="{COVER_ART_WIDTH}px"><a href="{CMD_LASTFM}"><img id="{ID_COVER_ART}" width="{COVER_ART_WIDTH}px" height="{COVER_ART_HEIGHT}px" src="{HTML_PATH}/play_large_over.png" style="display:inline;" title="" /></a></td></tr>
<tr class="{ROW_CLASS}"><td id="{ID_TRACK_NAME}">{TRACK_NAME}</td></tr>
)html";

// This piece brings its own command and picture path placeholders, so it must be in the row before
// those are filled.
const char kGoogleLink[] = R"html(<a href="{CMD_GOOGLE}"><img src="{HTML_PATH}/google.png" class="clsCmdImage" /></a>)html";
const char kYouTubeLink[] = R"html(<a href="{CMD_YOUTUBE}"><img src="{HTML_PATH}/youtube.png" class="clsCmdImage" /></a>)html";
// The title is the same for each track and can be filled once in advance; the command depends on
// the row.
const char kLastFMLink[] =
    R"html(<a href="{CMD_LASTFM}"><img src="{HTML_PATH}/play_large_over.png" title="{LASTFM_TITLE}" class="clsCmdImage" /></a>)html";
// The id lets the view find this link on a finished page and change its address and text in place.
const char kBookmarkLink[] = R"html(<a href="{ADD_TO_WISHLIST_URL}" id="{ID_ADD_TO_WISHLIST_URL}">{TEXT_ADD_TO_WISHLIST}</a>)html";

} // namespace TrackHistoryTemplates
