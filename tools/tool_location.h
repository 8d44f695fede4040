// Where the outside programs are: beside the running program, and for djvused,
// also on PATH.
#pragma once

#include <string>

namespace tools {

inline constexpr char kDjvusedProgram[] = "djvused";
inline constexpr char kPdpgProgram[] = "pdpg";

// The folder of the running executable, with a trailing "/".
std::string ProgramDirectory();

// The folder to start djvused from (with a trailing "/"): the program's folder when
// it holds an executable djvused, else the first folder on PATH that does, else the
// program's folder (where the start then fails as a missing program).
std::string DjvusedDirectory();

} // namespace tools
