// The event pictures of the CG gallery: 24 rows, one per gallery thumbnail
// (two pages of twelve), each listing the file names of that picture's
// variants, then null entries.  The unlock flag of entry i of row r is
// ConfigData.cgUnlock[r * 10 + i]; the background instruction sets it when
// it loads one of the names, the gallery reads it.
#pragma once

constexpr int EVENT_CG_ROWS = 24;
constexpr int EVENT_CG_ENTRIES = 10;
// The background instruction looks at the first nine entries of a row,
// the gallery at the first eight.
constexpr int EVENT_CG_UNLOCK_ENTRIES = 9;
constexpr int EVENT_CG_GALLERY_ENTRIES = 8;

extern const char* const g_eventCgNames[EVENT_CG_ROWS][EVENT_CG_ENTRIES];

// The flag index (row * 10 + entry) of the first of the first nine entries
// of a row, rows in order, equal to name without regard to ASCII case;
// -1 when none is.
int FindEventCgFlag(const char* name);
