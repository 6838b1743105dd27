#pragma once
// A picture loaded from a file below the library folder. The toolkit draws nothing; it keeps
// what code and tests look at: the file it came from and its size in pixels.

#include <memory>
#include <string>

#include "platform/com/Object.h"

namespace ui {

struct Picture : com::Object {
    std::string key;   // the image-list key it was stored under, "" otherwise
    std::string file;  // the full path it was loaded from, "" for a blank picture
    int widthPx = 0;
    int heightPx = 0;
    std::string typeName() const override { return "Picture"; }
};

using PicturePtr = std::shared_ptr<Picture>;

// A blank picture of the given size.
PicturePtr blankPicture(int widthPx, int heightPx, std::string key = {});

// Loads a bitmap (.bmp) or icon (.ico) file. relativePath is taken below the library folder,
// written with "\" or "/" ("\Resources\Device.bmp"); an absolute path or one that climbs out
// with ".." is refused. Raises File not found (53) for a missing file and Invalid picture (481)
// for a file that is neither.
PicturePtr loadPicture(const std::string& relativePath);

inline constexpr int32_t kInvalidPicture = 481;

}  // namespace ui
