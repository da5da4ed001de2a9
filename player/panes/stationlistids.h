#pragma once

#include <QString>

// The ids the HTML lists write into their pages and the station lists'
// settings keep. Pages and settings store the numbers, so each keeps its
// value.

// The command of an internal link: "cmd" and the number.
enum class LinkCommand : int {
    None = 0,
    Page = 1,
    // The track lists' row links.
    AddToWishList = 2,
    RemoveFromWishList = 3,
    SearchYouTube = 4,
    SearchGoogle = 5,
    Play = 6,
    AddFavorite = 7,
    RemoveFavorite = 8,
    Sort = 9,
    Filter = 10,
    ClearFilters = 11,
    Streams = 12,
    Properties = 13,
    CheckForUpdate = 14,
    Refresh = 16,
    Genre = 17,
    Country = 18,
    Website = 20,
    SearchTuneIn = 21,
    Schedule = 22,
    EditSchedules = 23,
    AddToToolbar = 24,
    RemoveFromToolbar = 25,
    StationMenu = 30,
    TrackPlayMenu = 31,
    AddToPresets = 32,
};

// A column the HTML station lists sort by; the setting of a list's sort
// keeps the number.
enum class SortId : int {
    None = 0,
    // Shows or hides the logos rather than sorting.
    Logo = 1,
    Name = 2,
    Country = 3,
    Genre = 4,
    Bitrate = 5,
    Metadata = 6,
    StreamType = 7,
    LastPlayed = 8,
    PlayCount = 9,
    DateAdded = 10,
};

// What an HTML station list filters by.
enum class FilterId : int {
    None = 0,
    NameOrFolder = 1,
    Country = 2,
    State = 3,
    GenreAndTags = 4,
    StreamType = 5,
    BitrateClass = 6,
    TrackInfo = 7,
    Any = 8,
    // The entry that empties every filter's values.
    ClearValues = 9,
};

// The command's text in a link: "cmd" and its number.
QString linkCommandText(LinkCommand command);
// LinkCommand::None for a text that names no command.
LinkCommand linkCommandOf(const QString& text);
