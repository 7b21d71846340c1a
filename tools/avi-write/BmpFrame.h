// A BMP file as the packed bitmap that the AVI writer takes.
#pragma once

#include "platform/oleauto/GlobalBlock.h"

#include <QString>

#include <memory>

namespace avitool {

// The file's bitmap information header, palette and bits, in one block; nullptr and *problem when the
// file cannot be read or is no BMP file. The picture's size goes to *width and *height.
std::shared_ptr<platform::oleauto::GlobalBlock> ReadBmpFrame(const QString& path, QString* problem, int* width,
                                                             int* height);

} // namespace avitool
