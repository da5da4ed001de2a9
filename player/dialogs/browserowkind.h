#pragma once

// What a row of the genre and tag lists and of the genre combo box stands
// for (its Qt::UserRole value).
namespace BrowseRowKind {

const int Tag = 1;
const int Genre = 2;

} // namespace BrowseRowKind
