// The player page's functions, which Corvane calls, and the reports of the
// embedded player, which go to Corvane through its bridge object.

function player() {
    return document.getElementById("player");
}

// The bridge may come after this script ran, or not at all on a page
// opened elsewhere.
function report(slot, value) {
    if (typeof AppBrowserEvents != "undefined")
        AppBrowserEvents[slot](value);
}

function connectPlayer() {
    var p = player();
    p.stateChanged.connect(function (state) { report("slot_PlayerStateChange", state); });
    p.errorOccurred.connect(function (code) { report("slot_PlayerError", code); });
    p.urlChanged.connect(function (url) { report("slot_PlayerUrlChanged", url); });
    p.videoChanged.connect(function (information) { report("slot_PlayerVideoChanged", information); });
    p.volumeChanged.connect(function (volume) { report("slot_PlayerVolumeChanged", volume); });
}

function loadPlayer(id) { player().load(String(id)); }
function startPlayer() { player().play(); }
function pausePlayer() { player().pause(); }
function stopPlayer() { player().stop(); }
function clearPlayer() { }
function resizePlayer(width, height) {
    var style = player().style;
    style.width = width + "px";
    style.height = height + "px";
}
function setVideoVolume(volume) { player().setVolume(volume); }
function toggleMuteVideo() { player().toggleMute(); }
function getVideoTitle(id) { player().reportVideo(String(id)); }

window.addEventListener("load", connectPlayer);
