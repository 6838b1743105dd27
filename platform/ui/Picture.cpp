/*
 * Builds pictures that carry only a size and a source path. blankPicture fills one in directly.
 * loadPicture checks the relative path, resolves it below the library folder and reads the size
 * from the file's first bytes.
 */
#include "platform/ui/Picture.h"

#include <fstream>
#include <vector>

#include "platform/com/Error.h"
#include "platform/os/LibraryFolder.h"

namespace ui {

namespace {

// Reads the four bytes from offset at as a little-endian signed 32-bit value.
int32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// Splits on both separators and checks every segment, the last one included once i reaches the
// size: "a\..\b" and "a/.." climb out, "a..b" does not.
bool climbsOut(const std::string& path) {
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (part == "..") return true;
            part.clear();
        } else {
            part += path[i];
        }
    }
    return false;
}

}  // namespace

PicturePtr blankPicture(int widthPx, int heightPx, std::string key) {
    auto p = std::make_shared<Picture>();
    p->widthPx = widthPx;
    p->heightPx = heightPx;
    p->key = std::move(key);
    return p;
}

PicturePtr loadPicture(const std::string& relativePath) {
    // A leading "/" or any ":" is refused, and a refused path raises the same error as a missing
    // file.
    if (relativePath.empty() || climbsOut(relativePath) || relativePath.front() == '/' ||
        relativePath.find(':') != std::string::npos)
        throw com::Error(com::err::FileNotFound, "LoadPicture", "File not found: " + relativePath);
    // Both "Resources\x.bmp" and "\Resources\x.bmp" become "\Resources\x.bmp" before resolving.
    std::string rel = relativePath.front() == '\\' ? relativePath : "\\" + relativePath;
    std::string path = os::libraryPath(rel);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw com::Error(com::err::FileNotFound, "LoadPicture", "File not found: " + relativePath);
    // The size is all a picture keeps: the header is enough.
    constexpr size_t kHeader = 26;
    std::vector<uint8_t> b(kHeader);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(kHeader));
    b.resize(static_cast<size_t>(in.gcount()));

    auto p = std::make_shared<Picture>();
    p->file = path;
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        p->widthPx = le32(b, 18);
        int32_t h = le32(b, 22);
        p->heightPx = h < 0 ? -h : h;  // top-down bitmaps store a negative height
    } else if (b.size() >= 22 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && (b[4] | b[5] << 8) > 0) {
        p->widthPx = b[6] ? b[6] : 256;  // 0 stands for 256 in an icon directory
        p->heightPx = b[7] ? b[7] : 256;
    } else {
        throw com::Error(kInvalidPicture, "LoadPicture", "Invalid picture: " + relativePath);
    }
    return p;
}

}  // namespace ui
