#pragma once

#include <string>

namespace nachtwerk {

// A link of the about window: what it shows and the address it opens.
struct DocumentLink {
    std::string caption;
    std::string address;
};

// The program's own documents, where they are for this executable: an
// installed program's in its documentation folder, one run from its own
// folder beside it. There is no home page or contact address to link to.
DocumentLink readmeLink(const std::string& executablePath);
// The manual page where the system has them, else the README too.
DocumentLink manualLink(const std::string& executablePath);

// The folder readmeLink looks in.
std::string documentFolder(const std::string& executablePath);

}  // namespace nachtwerk
