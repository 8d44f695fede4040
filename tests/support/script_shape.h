// What a djvused script must be for every page of it to burn and read back: the
// check shared by the tests and the work-file fuzzer.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Empty when the script is sound, else what is wrong and where: every page
// expression is balanced and closed before its "." line (outside quoted strings,
// whose escapes are followed), and every page, line, word and character box
// has its four coordinates in 0..32767 with nonzero width and height.
std::string ScriptShapeFault(std::string_view script);

} // namespace testsupport
