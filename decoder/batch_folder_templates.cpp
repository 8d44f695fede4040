/*
 * Picks a batch folder's fixed files by version. The byte tables come from the included table
 * file, kept private to this file. Version 7 gets the first set; any other version gets the second
 * set.
 */
#include "decoder/batch_folder_templates.h"

namespace decoder {
namespace {
#include "decoder/batch_folder_templates.inc"
} // namespace

std::span<const std::uint8_t> BatchOptionsTemplate(int version) {
    if (version == 7) return kBatchOptions7;
    return kBatchOptions8;
}

std::span<const std::uint8_t> FolderIconTemplate(int version) {
    if (version == 7) return kFolderIcon7;
    return kFolderIcon8;
}

// The two texts differ only in the folder tip. Lines end in carriage return and line feed.
std::string_view DesktopIniText(int version) {
    if (version == 7)
        return "[.ShellClassInfo]\r\nConfirmFileOp = 0\r\nInfoTip = FineReader batch folder\r\n"
               "IconFile = packet.ico\r\nIconIndex = 0\r\n";
    return "[.ShellClassInfo]\r\nConfirmFileOp = 0\r\nInfoTip = ABBYY FineReader batch folder\r\n"
           "IconFile = packet.ico\r\nIconIndex = 0\r\n";
}

} // namespace decoder
