/*
 * Sets the kernel's death signal in the child between fork and exec, so it must be called before
 * start().
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/prctl.h>

namespace nachtwerk::testing {

void endWithThisProcess(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace nachtwerk::testing
