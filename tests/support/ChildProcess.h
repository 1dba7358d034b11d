#pragma once

#include <QProcess>

namespace nachtwerk::testing {

// The child gets SIGKILL when the test process dies, so a crashed test
// leaves no bus, mock or sound server behind.
void endWithThisProcess(QProcess& process);

}  // namespace nachtwerk::testing
