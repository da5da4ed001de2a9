// The list page's functions, which Corvane calls. The list comes from the
// bridge's `json` or from the video site; a picked video goes back through
// the bridge. Every text of a list is put into the page as text, never as
// markup: the page holds the bridge.

var feedPaths = {
    mostPopular: "/feeds/most_popular",
    mostViewed: "/feeds/most_viewed",
    mostRecent: "/feeds/most_recent",
    topRated: "/feeds/top_rated",
    topFav: "/feeds/top_favorites"
};

// Only the answer to the latest request is shown.
var latestRequest = 0;

function bridge() {
    return typeof AppBrowserEvents != "undefined" ? AppBrowserEvents : null;
}

function asText(value) {
    return value === undefined || value === null ? "" : String(value);
}

function isWebAddress(address) {
    return /^https?:\/\//i.test(address);
}

function showStatus(text) {
    document.getElementById("status").textContent = text;
}

// Seconds as m:ss; any other text as it came.
function durationText(duration) {
    var text = asText(duration);
    if (!/^\d+$/.test(text))
        return text;
    var seconds = parseInt(text, 10);
    var rest = seconds % 60;
    return Math.floor(seconds / 60) + ":" + (rest < 10 ? "0" : "") + rest;
}

function element(tag, className, text) {
    var node = document.createElement(tag);
    node.className = className;
    if (text !== undefined)
        node.textContent = text;
    return node;
}

function videoRow(entry) {
    var id = asText(entry.id);
    var row = element("li", "video");
    var thumbnail = element("img", "thumbnail");
    var address = asText(entry.thumbnail);
    if (isWebAddress(address))
        thumbnail.src = address;
    row.appendChild(thumbnail);
    row.appendChild(element("span", "title", asText(entry.title)));
    row.appendChild(element("span", "duration", durationText(entry.duration)));
    var url = asText(entry.url);
    if (isWebAddress(url)) {
        var link = element("a", "site", "\u2197");
        link.href = url;
        link.addEventListener("click", function (event) { event.stopPropagation(); });
        row.appendChild(link);
    }
    row.addEventListener("click", function () {
        var events = bridge();
        if (events)
            events.slot_videoClicked(id);
    });
    return row;
}

// Rows go in a slice at a time, so that a long list never holds up the
// program; a newer list stops the slices of an older one.
var rowsPerSlice = 64;

function addRows(entries, first, generation) {
    if (generation != latestRequest)
        return;
    var rows = document.createDocumentFragment();
    var end = Math.min(first + rowsPerSlice, entries.length);
    for (var i = first; i < end; ++i) {
        if (entries[i] && typeof entries[i] == "object")
            rows.appendChild(videoRow(entries[i]));
    }
    var videos = document.getElementById("videos");
    videos.appendChild(rows);
    if (end < entries.length)
        setTimeout(function () { addRows(entries, end, generation); }, 0);
    else if (!videos.childNodes.length)
        showStatus("No videos found");
}

function showList(text, generation) {
    var list = null;
    try {
        list = JSON.parse(text);
    } catch (e) {
    }
    var entries = list && list.entry instanceof Array ? list.entry : [];
    document.getElementById("videos").textContent = "";
    showStatus("");
    addRows(entries, 0, generation);
}

function requestList(path) {
    var events = bridge();
    if (!events)
        return;
    var request = new XMLHttpRequest();
    var number = ++latestRequest;
    showStatus("Loading...");
    request.onload = function () {
        if (number != latestRequest)
            return;
        if (request.status == 200)
            showList(request.responseText, number);
        else
            showStatus("No videos found");
    };
    request.onerror = function () {
        if (number == latestRequest)
            showStatus("The video site did not answer");
    };
    request.open("GET", events.site + path);
    request.send();
}

function loadVideos() {
    var events = bridge();
    if (events)
        showList(events.json, ++latestRequest);
}

function mostPopularVideos() { requestList(feedPaths.mostPopular); }
function mostViewedVideos() { requestList(feedPaths.mostViewed); }
function mostRecentVideos() { requestList(feedPaths.mostRecent); }
function topRatedVideos() { requestList(feedPaths.topRated); }
function topFavVideos() { requestList(feedPaths.topFav); }
function relatedVideos(id) { requestList("/related?v=" + encodeURIComponent(asText(id))); }
function searchVideos(text) { requestList("/search?q=" + encodeURIComponent(asText(text))); }
