#pragma once

// The utility library's free functions in one include: message boxes and
// file dialogs, texts of times and sizes, string helpers and JSON.
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/timetexts.h"
