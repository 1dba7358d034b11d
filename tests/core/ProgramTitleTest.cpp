#include "EventDispatcher.h"

#include <gtest/gtest.h>

namespace nachtwerk {
namespace {

TEST(ProgramTitle, FromTheExecutablesName) {
    struct Case {
        const char* executable;
        const char* title;
    };
    const Case cases[] = {
        {"/opt/tools/Nachtwerk", "Nachtwerk"},
        {"/usr/bin/nachtwerk", "Nachtwerk"},  // installed under the lower-case name
        {"D:/Tools/NACHTWERK.EXE", "Nachtwerk"},
        {"C:\\Programme\\NACHTWERK.EXE", "Nachtwerk"},  // Windows' own separator
        {"C:\\Programme/Tools.neu\\nacht.werk.exe", "Nacht"},
        {"/opt/tools.old/nacht.werk.exe", "Nacht"},  // up to the name's first dot, not the folder's
        {"/opt/tools/.hidden", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(programTitle(c.executable), c.title) << c.executable;
}

}  // namespace
}  // namespace nachtwerk
