// SVG pictures as clip definitions.
//
// A picture's SVG user coordinates are the clip's local coordinates: the viewBox only says
// which area the artist drew; its origin is not moved and nothing is scaled. Drawing outside
// any element with an `id` becomes the clip's picture; every element with an `id` becomes a
// named child (its instance name), with its own picture and its own named descendants. The
// subset understood is listed in docs/assets.md.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/display/clip_def.h"

namespace ls {

// A broken asset: the message reads "file:line: <element>: what is wrong".
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses an SVG document into a one-frame clip definition of class `className`. An id'd
// element is placed with its transform decomposed into x, y, scale and rotation (a skewed
// transform is baked into the child's paths instead); a <text> element becomes a child whose
// definition holds a TextField; `data-touch="1"` makes a child a control; display="none" or
// visibility="hidden" makes it an invisible child. Throws AssetError for XML that does not
// parse, for elements outside the subset that would change the picture (<image>, filters,
// clip paths, masks) and for unknown gradient references.
ClipDefPtr parseSvg(std::string_view svgText, const std::string& fileName,
                    const std::string& className);

// Loads AssetLibrary::instance().artFile(relPath) and parses it; a missing or unreadable
// file throws AssetError too.
ClipDefPtr loadSvg(const std::string& relPath, const std::string& className);

}  // namespace ls
