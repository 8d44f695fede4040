// The script (and the HTML beside it) that one conversion writes under names of
// its own, so that two runs, in one program or in two, never burn or overwrite
// each other's text; they take the names the person chose only at the end.
#pragma once

#include "tools/work_files.h"

#include <string>

namespace modes {

class OwnScript {
  public:
    // A new script file in `folder` (empty path when it cannot be made; errno says why).
    explicit OwnScript(const std::string& folder);
    // Removes what did not get its final name.
    ~OwnScript();
    OwnScript(const OwnScript&) = delete;
    OwnScript& operator=(const OwnScript&) = delete;

    const std::string& Path() const { return script_.Path(); }
    std::string HtmlPath() const;
    // Gives the script its final name, and the HTML, when one was written, the name
    // beside it; false (errno set, the failing file's path in `failed`) when a
    // rename fails. A script still empty (nothing was converted) is not moved.
    bool MoveTo(const std::string& finalScript, std::string& failed);

  private:
    tools::WorkFile script_;
};

} // namespace modes
