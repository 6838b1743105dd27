/*
 * Keeps copies of pictures in insertion order. add copies the given picture, or a blank one of the
 * list's size, and stamps the key on it. find scans the list linearly, and loadDesign rebuilds the
 * list from the "images" property, so keys and 1-based positions index the same vector.
 */
#include "platform/ui/ImageList.h"

#include "platform/com/Error.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/TabStrip.h"

namespace ui {

namespace {
const Registration kReg{"ui.ImageList", [] { return std::make_shared<ImageList>(); }};
}

PicturePtr ImageList::add(const std::string& key, PicturePtr picture) {
    // An empty key skips the uniqueness check, so any number of pictures may be stored without a
    // key; find never returns them.
    if (!key.empty() && find(key)) throw com::Error(kKeyNotUnique, "ImageList", "Key is not unique in collection");
    // The copy leaves the caller's picture unchanged when its key is set.
    auto p = std::make_shared<Picture>(picture ? *picture : *blankPicture(imageWidth_, imageHeight_));
    p->key = key;
    images_.push_back(p);
    return p;
}

PicturePtr ImageList::find(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (auto& p : images_)
        if (p->key == key) return p;
    return nullptr;
}

PicturePtr ImageList::item(const std::string& key) const {
    auto p = find(key);
    if (!p) throw com::Error(kElementNotFound, "ImageList", "Element not found");
    return p;
}

PicturePtr ImageList::item(int16_t position) const {
    if (position < 1 || position > count()) throw com::Error(kIndexOutOfBounds, "ImageList", "Index out of bounds");
    return images_[position - 1];
}

void ImageList::loadDesign(const PropertyBag& bag) {
    imageWidth_ = bag.ReadProperty("imagewidth", int32_t(16)).toLong();
    imageHeight_ = bag.ReadProperty("imageheight", int32_t(16)).toLong();
    images_.clear();
    std::string list = bag.ReadProperty("images", "").toString();
    size_t start = 0;
    // Entries are split on "|": "a|b=\Res\b.bmp" adds a blank a and b loaded from that file, and
    // an empty entry, as between "||", adds a picture with no key.
    while (start < list.size()) {
        size_t end = list.find('|', start);
        std::string entry = list.substr(start, end - start);
        size_t eq = entry.find('=');
        if (eq == std::string::npos)
            add(entry);
        else
            add(entry.substr(0, eq), loadPicture(entry.substr(eq + 1)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace ui
