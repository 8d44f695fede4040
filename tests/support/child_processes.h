// The processes whose parent is this test process, whatever their state: a child
// still running or a zombie not reaped are both found.
#pragma once

#include <sys/types.h>
#include <vector>

namespace testsupport {

std::vector<pid_t> ChildProcesses();

} // namespace testsupport
