/*
 * Turns a face name into an ordered list of font files and face indexes by asking fontconfig. A
 * name first goes through the alias table, then the sorted matches are filtered down to distinct
 * scalable faces. The finished chain is stored under the name as it was asked for, so fontconfig
 * is searched once per name. An empty chain is stored too.
 */
#include "platform/freetype/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>

namespace platform::freetype {

namespace {

constexpr size_t MAX_CHAIN = 8;

// Face names the engine uses, as fontconfig knows them.
struct FamilyAlias {
    const char* name;
    const char* family;
};
constexpr FamilyAlias FAMILY_ALIASES[] = {
    {"\xE9\xBB\x91\xE4\xBD\x93", "SimHei"},  // 黑体
};

std::string FamilyFor(const std::string& name) {
    for (const auto& alias : FAMILY_ALIASES)
        if (name == alias.name) return alias.family;
    return name.empty() ? "SimHei" : name;
}

bool GetString(FcPattern* p, const char* object, int n, std::string* out) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s) return false;
    *out = reinterpret_cast<const char*>(s);
    return true;
}

bool IsScalable(FcPattern* p) {
    // Starts as true, so a pattern without the property counts as scalable.
    FcBool scalable = FcTrue;
    FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
    return scalable == FcTrue;
}

// The index of the face named "<family> Mono" in the same file, or -1.
int FindMonoSibling(const std::string& file, const std::string& family) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, objects);
    int found = -1;
    const std::string mono = family + " Mono";
    for (int i = 0; set && i < set->nfont && found < 0; ++i) {
        std::string name;
        // A face can carry several family names, for instance in different languages; each is
        // tried until GetString runs out.
        for (int n = 0; GetString(set->fonts[i], FC_FAMILY, n, &name); ++n) {
            int index = 0;
            if (name == mono && FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch) {
                found = index;
                break;
            }
        }
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pat);
    return found;
}

FcFontSet* SortFaces(const std::string& family) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    // The pattern holds its own copy of the language set by now.
    FcLangSetDestroy(langs);
    // Both substitutions have to be applied before FcFontSort, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: faces that add no characters beyond those of earlier ones are left
    // out.
    FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
    FcPatternDestroy(pat);
    return set;
}

// Loads fontconfig's configuration once; it is freed at exit (its parser
// keeps blocks that only FcFini releases).
bool InitFontconfig() {
    // The static runs this once, and a failure is remembered as well.
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

std::vector<FaceLocation> BuildChain(const std::string& family) {
    std::vector<FaceLocation> chain;
    if (!InitFontconfig()) return chain;
    FcFontSet* set = SortFaces(family);
    for (int i = 0; set && i < set->nfont && chain.size() < MAX_CHAIN; ++i) {
        FcPattern* p = set->fonts[i];
        FaceLocation face;
        if (!IsScalable(p) || !GetString(p, FC_FILE, 0, &face.file)) continue;
        // A pattern without an index leaves face.index at 0.
        FcPatternGetInteger(p, FC_INDEX, 0, &face.index);
        // The monospaced sibling goes before the matched face, which stays
        // next in the chain for the full-width forms the sibling lacks.
        std::string matched;
        if (chain.empty() && GetString(p, FC_FAMILY, 0, &matched)) {
            int mono = FindMonoSibling(face.file, matched);
            // If the match is index 0 and the sibling index 5 of the same file, the chain starts
            // 5, 0.
            if (mono >= 0 && mono != face.index) chain.push_back(FaceLocation{face.file, mono});
        }
        // The sibling pushed early can turn up again in fontconfig's own order, and must not be
        // listed twice.
        bool seen = false;
        for (const auto& f : chain) seen = seen || f == face;
        if (!seen) chain.push_back(face);
    }
    if (set) FcFontSetDestroy(set);
    return chain;
}

}  // namespace

const std::vector<FaceLocation>& MatchFaceChain(const std::string& familyUtf8) {
    static std::map<std::string, std::vector<FaceLocation>> chains;
    auto it = chains.find(familyUtf8);
    if (it == chains.end()) it = chains.emplace(familyUtf8, BuildChain(FamilyFor(familyUtf8))).first;
    // Entries are not erased and map nodes do not move, so the reference stays good while later
    // names are added.
    return it->second;
}

}  // namespace platform::freetype
