/*
 * Turns a picture file name into the index of its gallery unlock flag by a linear, case-blind
 * search of a fixed table, where a name's position alone determines its flag.
 */
#include "scenario/EventCgNames.h"

#include <cstddef>

// Order matters: inserting a row or a variant before others shifts their flag indices. Slots left
// out of a row are null by aggregate initialization, so row 0 has six names and four nulls.
const char* const g_eventCgNames[EVENT_CG_ROWS][EVENT_CG_ENTRIES] = {
    {"e001a.bmp", "e001b.bmp", "e001c.bmp", "e001u.bmp", "e001s.bmp", "e001s1.bmp"},
    {"e002a.bmp", "e002b.bmp", "e002u.bmp", "e002s.bmp", "e002s1.bmp"},
    {"e003a.bmp"},
    {"e004a.bmp", "e004b.bmp", "e004c.bmp", "e004d.bmp"},
    {"e005a.bmp", "e005b.bmp", "e005c.bmp", "e005u.bmp"},
    {"e006a.bmp", "e006ak1.bmp", "e006b.bmp", "e006bk1.bmp", "e006u.bmp"},
    {"e007a.bmp", "e007b.bmp", "e007c.bmp", "e007u.bmp", "e007s.bmp"},
    {"e008a.bmp", "e008ak1.bmp", "e008b.bmp"},
    {"e009a.bmp", "e009b.bmp", "e009c.bmp"},
    {"e010a.bmp", "e010ak1.bmp", "e010ak2.bmp", "e010ak3.bmp"},
    {"e011a.bmp", "e011b.bmp", "e011c.bmp"},
    {"e012a.bmp", "e012b.bmp"},
    {"e013a.bmp", "e013ak1.bmp", "e013ak2.bmp", "e013ak3.bmp", "e013b.bmp", "e013c.bmp", "e013ck1.bmp"},
    {"e014a.bmp", "e014ak1.bmp", "e014ak2.bmp", "e014u.bmp", "e014b.bmp", "e014bk1.bmp", "e014bk2.bmp"},
    {"e015a.bmp", "e015u.bmp", "e015b.bmp"},
    {"e016a.bmp", "e016ak1.bmp", "e016b.bmp", "e016bk1.bmp", "e016c.bmp", "e016ck1.bmp", "e016d.bmp",
     "e016dk1.bmp"},
    {"e017a.bmp", "e017b.bmp", "e017c.bmp"},
    {"e018a.bmp", "e018b.bmp", "e018c.bmp"},
    {"e019a.bmp", "e019ak1.bmp", "e019b.bmp"},
    {"e020a.bmp", "e020u.bmp", "e020b.bmp", "e020c.bmp"},
    {"e021a.bmp", "e021ak1.bmp", "e021ak2.bmp", "e021ak3.bmp"},
    {"e022a.bmp", "e022b.bmp", "e022u.bmp"},
    {"e023a.bmp"},
    {"e024a.bmp", "e024ak1.bmp", "e024ak2.bmp"},
};

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Neither pointer may be null; the caller checks both.
bool SameName(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    }
    // The loop stops at the shorter string's end, so this holds only if both ended together:
    // "e001a" does not match "e001a.bmp".
    return *a == *b;
}

}  // namespace

int FindEventCgFlag(const char* name)
{
    if (name == nullptr) return -1;
    for (int row = 0; row < EVENT_CG_ROWS; ++row) {
        for (int entry = 0; entry < EVENT_CG_UNLOCK_ENTRIES; ++entry) {
            const char* candidate = g_eventCgNames[row][entry];
            // Skips the null padding. The stride is the full row width, not the nine entries
            // searched: "E002S.BMP" matches row 1, entry 3, giving 13.
            if (candidate != nullptr && SameName(candidate, name)) return row * EVENT_CG_ENTRIES + entry;
        }
    }
    return -1;
}
