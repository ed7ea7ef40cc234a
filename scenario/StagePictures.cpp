/*
 * Manages the shared picture table and makes the copies and planes that go into it. SetSlot takes
 * ownership of the picture it is given, while the New functions and LoadFromFolder hand a new
 * picture to the caller. The copy helpers all end in CopyClipped, which cuts the rectangle to both
 * pictures before the blit.
 */
#include "scenario/StagePictures.h"

#include <algorithm>
#include <new>
#include <string>

#include "graphics/Dib.h"
#include "resource/Folders.h"

namespace stage {

CDib* Slot(int index) { return index >= 0 && index < CDIB_COUNT ? cdib[index] : nullptr; }

void SetSlot(int index, CDib* picture)
{
    // With no slot to own it, the picture is deleted here, so the caller must not use it
    // afterwards.
    if (index < 0 || index >= CDIB_COUNT) {
        delete picture;
        return;
    }
    // Storing the picture a slot already holds must not delete it, or the slot would point to
    // freed memory.
    if (cdib[index] != picture) delete cdib[index];
    cdib[index] = picture;
}

void DeleteSlot(int index) { SetSlot(index, nullptr); }

CDib* CompositeOrScene()
{
    if (cdib[CDIB_COMPOSITE] == nullptr) SetSlot(CDIB_COMPOSITE, NewScreenCopy(cdib[CDIB_SCENE]));
    return cdib[CDIB_COMPOSITE];
}

CDib* NewPlane(int w, int h, uint32_t color)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, w, h, 24);
    dib->FillRect(0, 0, w, h, color);
    return dib;
}

bool HasPixels(const CDib* picture) { return picture != nullptr && picture->GetBits() != nullptr; }

void CopyClipped(CDib* dst, int dx, int dy, const CDib* src, int x, int y, int w, int h)
{
    if (!HasPixels(dst) || !HasPixels(src)) return;
    // Cut against the source first, then against the destination, moving
    // both corners by the same amount.
    auto cut = [&w, &h](int& a1, int& b1, int& a2, int& b2, int limitW1, int limitH1) {
        // For example, x = -10 with w = 100 and dx = 0 gives w = 90, dx = 10 and x = 0.
        if (a1 < 0) { w += a1; a2 -= a1; a1 = 0; }
        if (b1 < 0) { h += b1; b2 -= b1; b1 = 0; }
        w = std::min(w, limitW1 - a1);
        h = std::min(h, limitH1 - b1);
    };
    cut(x, y, dx, dy, src->GetWidth(), src->GetHeight());
    // This cut moves x and y forward by as much as it shortens w and h, so the rectangle stays
    // inside the source.
    cut(dx, dy, x, y, dst->GetWidth(), dst->GetHeight());
    if (w <= 0 || h <= 0) return;
    CDib::CopyRect(dst, dx, dy, src, x, y, w, h);
}

void CopyOver(CDib* dst, const CDib* src)
{
    if (!HasPixels(src)) return;
    CopyClipped(dst, 0, 0, src, 0, 0, src->GetWidth(), src->GetHeight());
}

CDib* NewCopy(const CDib* src, int w, int h)
{
    CDib* dib = NewPlane(w, h, 0);
    CopyOver(dib, src);
    return dib;
}

CDib* NewCopy(const CDib* src)
{
    // A source without pixels gives a 0 x 0 picture rather than null.
    return HasPixels(src) ? NewCopy(src, src->GetWidth(), src->GetHeight()) : NewPlane(0, 0, 0);
}

CDib* NewScreenCopy(const CDib* src) { return NewCopy(src, SCREEN_W, SCREEN_H); }

CDib* LoadFromFolder(uint32_t folderKind, const char* name)
{
    CDib* dib = new CDib();
    CFolders folders;
    const std::string path = folders.GetPath(folderKind) + (name ? name : "");
    // A null or empty name skips the load, and the caller still gets a picture object to delete.
    if (name != nullptr && *name != 0) dib->LoadFile(nullptr, path.c_str());
    return dib;
}

}  // namespace stage
