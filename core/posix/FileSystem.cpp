#include "FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace nachtwerk {

namespace {

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// A fresh file beside target; created with 0666 so that the umask applies as for any new file.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + ".tmp" + std::to_string(randomness() % 1000000);
        const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

}  // namespace

bool replaceFileWhole(const std::string& path, const std::string& bytes) {
    // A settings file that is a link to elsewhere stays a link: the file it names is replaced.
    std::string target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) target = resolved.string();
    }

    std::string temporaryPath;
    const int descriptor = createTemporaryBeside(target, temporaryPath);
    if (descriptor < 0) return false;

    struct stat existing {};
    const bool hadFile = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    bool written = writeAll(descriptor, bytes);
    if (written && hadFile) written = ::fchmod(descriptor, existing.st_mode & 07777) == 0;
    if (written) written = ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

bool canCreateFilesIn(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

std::string userSettingsFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the desktop's base-folder rules say.
    const std::filesystem::path base = configHome != nullptr && configHome[0] == '/'
                                           ? std::filesystem::path(configHome)
                                           : std::filesystem::path(homeFolder()) / ".config";
    return (base / "nachtwerk").string();
}

}  // namespace nachtwerk
