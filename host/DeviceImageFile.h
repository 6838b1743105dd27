#pragma once
// Writes a device image back to its file as a whole: the new text goes to a temporary file
// created exclusively beside it, is flushed to disk and renamed over the old one, which keeps
// its permissions. A path that is not a regular file is refused; a link is followed and its
// target replaced. Raises com::Error 75 when the file cannot be written.

#include <string>

#include "host/DeviceImage.h"

namespace host {

void replaceDeviceImageFile(const DeviceImage& image, const std::string& path);

}  // namespace host
