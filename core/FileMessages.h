#pragma once

#include <string>

#include "ChosenFile.h"
#include "Choices.h"

namespace nachtwerk {

// The file an action uses, and what the service that uses it says of it;
// for the alarm and the program only.
struct ActionFile {
    ExpiryAction action;
    std::string name;
    FileCheck check;
};

// Why the action's file keeps the schedule from being armed, naming the file.
std::string unusableFileText(const ActionFile& file);

// The program could not be started at the moment, and why.
std::string programFailureText(const std::string& path, const FileCheck& check);

}  // namespace nachtwerk
