// The fixed files of a FineReader batch folder, by FineReader version (7 or 8).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace decoder {

// FineReader's batch-options record "FRBatch.opt" (332 or 367 bytes).
std::span<const std::uint8_t> BatchOptionsTemplate(int version);
// The folder icon "packet.ico" (1,078 or 21,630 bytes).
std::span<const std::uint8_t> FolderIconTemplate(int version);
// The text of "desktop.ini" that shows the icon and a tip for the folder.
std::string_view DesktopIniText(int version);

} // namespace decoder
