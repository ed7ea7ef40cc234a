// Internal: fontconfig's answer for a face name.
#pragma once

#include <string>
#include <vector>

namespace platform::freetype {

struct FaceLocation {
    std::string file;
    int index = 0;

    bool operator==(const FaceLocation&) const = default;
};

// The faces to draw a face name with, best first: fontconfig's match for
// the family with the Simplified Chinese language (without the language a
// CJK name falls back to a Latin face), then the faces fontconfig sorts
// after it, which cover what the first one lacks.  "黑体" is asked for by
// its usual family name "SimHei".  When the best face's file also holds a
// "<family> Mono" face (monospaced, Latin exactly half-width), that face
// comes first and the matched face second.  Results are kept per name.
// Empty when nothing matches.
const std::vector<FaceLocation>& MatchFaceChain(const std::string& familyUtf8);

}  // namespace platform::freetype
