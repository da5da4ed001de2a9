#pragma once

// The utility library's free functions in one include: message boxes and
// file dialogs, texts of times and sizes, string helpers, JSON, file,
// system and widget helpers.
#include "qtextlib/filehelpers.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/timetexts.h"
#include "qtextlib/widgethelpers.h"
