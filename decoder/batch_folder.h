// Turns a folder of decoded page images into a FineReader batch folder: every
// TIFF image of the folder tree is renamed to its page number ("0001.tif", in
// the order of the paths sorted without regard to letter case), gets a stub work
// file beside it that FineReader reads as a page still to be recognised
// ("0001.frf", naming the image's former path), and the top folder gets
// FineReader's four control files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace decoder {

// How a run ended. A refused run changed nothing; the page shows its message
// (texts kInvalidOutputFolder "Invalid output folder!" and kBadNameConvention
// "Bad name convention in this folder!") with the caption kProblemCaption
// "Problem" and the error icon.
enum class BatchFolderResult {
    Done,
    InvalidOutputFolder, // the folder cannot be written
    BadNameConvention,   // a page-number name is already taken by an image of the tree
};

// Calls onFile with the full path of every file of the folder tree under root
// (the decoder page passes the desktop's DirectoryWalker).
using FolderWalk =
    std::function<void(const std::string& root, const std::function<void(const std::string& path)>& onFile)>;

// Makes `folder` a batch folder for FineReader `version` 7 or 8. Single files
// that cannot be renamed or created are passed over. A folder made a batch
// folder before is refused: its images already carry the page-number names.
BatchFolderResult CreateBatchFolder(std::string folder, int version, const FolderWalk& walk);

// The stub work file for an image that was at `imagePath`: a header of format
// version 10 (FineReader 7) or 15 (FineReader 8) naming only the image, and the
// work file's closing bytes. A path beyond 255 UTF-16 units keeps its last 255,
// which hold the image's own name.
std::vector<std::uint8_t> StubWorkFile(int version, const std::string& imagePath);

} // namespace decoder
