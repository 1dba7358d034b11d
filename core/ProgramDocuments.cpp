#include "ProgramDocuments.h"

#include <filesystem>

#include "FileSystem.h"
#include "SettingsLocation.h"

namespace nachtwerk {

std::string documentFolder(const std::string& executablePath) {
    const std::filesystem::path programFolder = pathFromUtf8(executablePath).parent_path();
    if (!isInstalledProgram(executablePath)) return utf8FromPath(programFolder);
    return utf8FromPath((programFolder / NACHTWERK_DOC_FOLDER_FROM_PROGRAM_FOLDER).lexically_normal());
}

DocumentLink readmeLink(const std::string& executablePath) {
    const std::string readme = utf8FromPath(pathFromUtf8(documentFolder(executablePath)) / "README.md");
    // A Windows path goes to the shell as it stands.
    return {"README", readme.front() == '/' ? "file://" + readme : readme};
}

}  // namespace nachtwerk
