/*
 * Finds the folder that holds the program's documents and builds the about window's link to the
 * README in it.
 */
#include "ProgramDocuments.h"

#include "FileSystem.h"
#include "SettingsLocation.h"

namespace nachtwerk {

std::string documentFolder(const std::string& executablePath) {
    const std::string programFolder = folderOfPath(executablePath);
    if (!isInstalledProgram(executablePath)) return programFolder;
    return lexicallyNormalPath(joinedPath(programFolder, NACHTWERK_DOC_FOLDER_FROM_PROGRAM_FOLDER));
}

DocumentLink readmeLink(const std::string& executablePath) {
    // The joined path holds at least the file name, so front() below has a character to read.
    const std::string readme = joinedPath(documentFolder(executablePath), "README.md");
    // A Windows path goes to the shell as it stands.
    return {"README", readme.front() == '/' ? "file://" + readme : readme};
}

}  // namespace nachtwerk
