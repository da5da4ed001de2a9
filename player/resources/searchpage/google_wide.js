// The search page's own script. The program asks the search service and
// hands each answer over as a list of {title, link, thumbnail}; every text
// is written as text, and only http and https addresses become links or
// pictures, so nothing in an answer runs as script or markup.

var resultAreas = ["id_web", "id_videos", "id_images", "id_blog"];

function isWebAddress(address) {
    return /^https?:\/\//i.test(address);
}

function clearArea(area, text) {
    var element = document.getElementById(area);
    while (element.firstChild)
        element.removeChild(element.firstChild);
    if (text)
        element.appendChild(document.createTextNode(text));
    return element;
}

function startSearch(text) {
    clearArea("id_search_control", text);
    for (var i = 0; i < resultAreas.length; ++i)
        clearArea(resultAreas[i], "Loading...");
}

function resultElement(result) {
    var entry = document.createElement("div");
    entry.className = "result";
    var title = result.title || result.link;
    if (!isWebAddress(result.link)) {
        entry.appendChild(document.createTextNode(title));
        return entry;
    }
    var link = document.createElement("a");
    link.setAttribute("href", result.link);
    if (isWebAddress(result.thumbnail)) {
        var picture = document.createElement("img");
        picture.setAttribute("src", result.thumbnail);
        picture.setAttribute("alt", "");
        link.appendChild(picture);
    }
    link.appendChild(document.createTextNode(title));
    entry.appendChild(link);
    return entry;
}

function showResults(area, results) {
    var element = clearArea(area, results.length ? "" : "No results");
    for (var i = 0; i < results.length; ++i)
        element.appendChild(resultElement(results[i]));
}

function showMessage(area, text) {
    clearArea(area, text);
}
