#pragma once
// An image list: pictures of one size, found by key or by position (from 1).

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

namespace ui {

class ImageList : public Control {
  public:
    ImageList() : Control(ControlKind::ImageList) {}

    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }
    void setImageSize(int widthPx, int heightPx) {
        imageWidth_ = widthPx;
        imageHeight_ = heightPx;
    }

    int16_t count() const { return static_cast<int16_t>(images_.size()); }
    // Adds a picture under key (a blank one when picture is null); a duplicate key raises 35602.
    PicturePtr add(const std::string& key, PicturePtr picture = nullptr);
    // By key: Element not found (35601) when unknown. By position: 35600 out of range.
    PicturePtr item(const std::string& key) const;
    PicturePtr item(int16_t position) const;
    PicturePtr find(const std::string& key) const;  // nullptr when unknown
    const std::vector<PicturePtr>& images() const { return images_; }
    void loadDesign(const PropertyBag& bag) override;

  private:
    int imageWidth_ = 16;
    int imageHeight_ = 16;
    std::vector<PicturePtr> images_;
};

}  // namespace ui
