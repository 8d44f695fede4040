// The output image, written so that a failed or killed run never leaves a
// partial image under the output's name and never removes what it did not make.
//
// A regular file (or a name not taken yet) is written under a temporary name in
// its folder: an unnamed file where the file system has them, else a short
// name of the kind lintava gives its work files (".lvt<pid>-XXXXXX"). Only after the whole image was written,
// flushed and synced is it renamed over the output (a symbolic link's target is replaced, the link stays); a
// replaced file keeps its mode and, where permitted, its owner. An output that is not a regular file (a
// device, a pipe) cannot be replaced: it is written in place.
#pragma once

#include <cstdio>
#include <string>

namespace djvudecode {

class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile(); // drops the temporary file unless it was committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with `error` set ("cannot write PATH: reason") when it cannot be made.
    bool Open(const std::string& path, std::string& error);
    std::FILE* Stream() const { return file_; }
    // Puts the written image under the output's name. False with `error` set when
    // the image could not be completely written; the output is then as it was.
    bool Commit(std::string& error);
    // The message for a write that failed with `code` (errno, 0 when unknown).
    std::string WriteError(int code) const;

  private:
    void Discard();

    std::string path_;   // the output as given
    std::string target_; // the file that ends up holding the image
    std::string folder_; // target_'s folder
    std::string temp_;   // the temporary name while the image has one
    std::FILE* file_ = nullptr;
    bool inPlace_ = false;
    bool unnamed_ = false; // written to an unnamed file not linked yet
    bool keepMode_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0, group_ = 0;
};

} // namespace djvudecode
