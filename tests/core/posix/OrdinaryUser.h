#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace nachtwerk::testing {

// The account the checks below run as when the tests run as root.
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;

// Runs checks as an ordinary user, for whom permissions hold: as root, in a
// child that has become "nobody" (the files it needs must be open to it);
// otherwise here. A failed check in the child fails the test.
inline void asOrdinaryUser(const std::function<void()>& checks) {
    if (::geteuid() != 0) {
        checks();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::setgid(ordinaryGroup) != 0 || ::setuid(ordinaryUser) != 0) ::_exit(2);
        checks();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed for the ordinary user";
}

}  // namespace nachtwerk::testing
