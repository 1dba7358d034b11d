#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <random>

namespace nachtwerk {

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int mostLinksFollowed = 40;

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Owns one file descriptor and closes it at the end of the scope. The negative result of a failed
// open may be stored too; the destructor then does nothing.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }
    // Closes now, where a failing close means the data may not have arrived.
    bool close() {
        const int descriptor = descriptor_;
        // Forgotten before the close, or the destructor would close the same number again, which
        // may belong to another file by then.
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than offered, so the next round goes on behind those already
        // written. A call interrupted by a signal is repeated.
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Write access by the kernel's rules, and for the administrator, whom the
// kernel lets write anything, also the owner's own write bit: a file made
// read-only stays read-only for every user.
bool userMayWrite(const std::string& path, const struct stat& file) {
    // AT_EACCESS asks for the effective user, the one the later open and rename are judged by, not
    // the real one.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
    return ::geteuid() != 0 || (file.st_mode & S_IWUSR) != 0;
}

// A fresh file beside target; created with 0666 so that the umask applies as for any new file.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = temporaryFileName(target, randomness());
        const int descriptor =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Held while the save runs: a later start tells a killed save's file by its free lock.
        if (descriptor >= 0) (void)::flock(descriptor, LOCK_EX | LOCK_NB);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power failure. Errors are ignored because the replacement has already happened.
void syncFolderOf(const std::string& path) {
    const int descriptor = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// HOME goes before the account database, so a user can redirect it. With neither available the
// result is empty.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

}  // namespace

SettingsFileContents readSettingsFile(const std::string& path, std::size_t largestSize) {
    struct stat file {};
    // stat follows links, so a link to a regular file is read like the file itself, and a circle
    // of links ends in ELOOP.
    if (::stat(path.c_str(), &file) != 0) {
        if (errno == ENOENT) return {SettingsFileState::Missing, {}};
        return {errno == ELOOP ? SettingsFileState::NotRegular : SettingsFileState::Unreadable, {}};
    }
    if (!S_ISREG(file.st_mode)) return {SettingsFileState::NotRegular, {}};
    if (static_cast<unsigned long long>(file.st_size) > largestSize) return {SettingsFileState::TooLarge, {}};

    // Without waiting, in case the file was swapped for a FIFO since the look above.
    Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0) return {errno == ENOENT ? SettingsFileState::Missing : SettingsFileState::Unreadable, {}};
    // The path may lead to another file than at the first look; type and size are taken again from
    // the one really opened.
    if (::fstat(in.get(), &file) != 0) return {SettingsFileState::Unreadable, {}};
    if (!S_ISREG(file.st_mode)) return {SettingsFileState::NotRegular, {}};

    SettingsFileContents contents{SettingsFileState::Read, {}};
    // The spare byte lets an unchanged file finish without growing the buffer: 100 bytes fill 100
    // of 101, and the next read returns 0. It also keeps the buffer from being empty, which
    // doubling could not enlarge.
    contents.bytes.resize(static_cast<std::size_t>(file.st_size) + 1);
    std::size_t filled = 0;
    // One byte more than the limit shows a file that grew since fstat.
    while (filled <= largestSize) {
        // Reached when the file grew while being read. With a limit of 1000 and 600 bytes filled,
        // the size becomes min(1200, 1001), which is 1001.
        if (filled == contents.bytes.size()) contents.bytes.resize(std::min(2 * filled, largestSize + 1));
        const ssize_t result = ::read(in.get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
        if (result < 0) {
            if (errno == EINTR) continue;
            return {SettingsFileState::Unreadable, {}};
        }
        if (result == 0) break;
        filled += static_cast<std::size_t>(result);
    }
    if (filled > largestSize) return {SettingsFileState::TooLarge, {}};
    contents.bytes.resize(filled);
    return contents;
}

// Follows the links one by one, since a rename onto a link would replace the link and leave the
// file behind it as it was. Gives nothing for a folder, a device, an unreadable step or too long a
// chain.
std::optional<std::string> settingsFileSaveTarget(const std::string& path) {
    std::string current = path;
    // Round 0 looks at path itself, so 40 links may be followed and the last round still examines
    // what the fortieth leads to.
    for (int link = 0; link <= mostLinksFollowed; ++link) {
        struct stat file {};
        if (::lstat(current.c_str(), &file) != 0) {
            // Nothing there yet: a new file can be created at this place, also when a link pointed
            // to it.
            if (errno == ENOENT) return current;
            return std::nullopt;
        }
        if (S_ISREG(file.st_mode)) return current;
        if (!S_ISLNK(file.st_mode)) return std::nullopt;

        std::string linked(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), linked.data(), linked.size());
        // readlink cuts a long result off without an error, so a completely filled buffer counts
        // as too long.
        if (length <= 0 || static_cast<std::size_t>(length) >= linked.size()) return std::nullopt;
        linked.resize(static_cast<std::size_t>(length));
        // A relative link counts from the folder it lies in: "/home/u/a.ini" leading to
        // "conf/a.ini" becomes "/home/u/conf/a.ini".
        current = linked[0] == '/' ? linked : folderOf(current) + "/" + linked;
    }
    return std::nullopt;
}

// Expects a target already resolved by settingsFileSaveTarget; a link is refused here, as lstat
// does not follow it. Until the rename, the existing file is untouched, and a failure before it
// leaves the old contents in place.
bool replaceFileWhole(const std::string& target, const std::string& bytes, std::size_t largestSize) {
    struct stat existing {};
    const bool hadFile = ::lstat(target.c_str(), &existing) == 0;
    if (!hadFile && errno != ENOENT) return false;
    if (hadFile && (!S_ISREG(existing.st_mode) || static_cast<unsigned long long>(existing.st_size) > largestSize ||
                    !userMayWrite(target, existing))) {
        return false;
    }

    std::string temporaryPath;
    Descriptor out(createTemporaryBeside(target, temporaryPath));
    if (out.get() < 0) return false;
    bool written = writeAll(out.get(), bytes);
    if (written && hadFile) {
        // The temporary file got its mode from 0666 and the umask; the old file's mode is put back
        // before the file appears under its final name.
        written = ::fchmod(out.get(), existing.st_mode & 07777) == 0;
        // The administrator saving a user's file leaves it the user's (where
        // the file system knows owners); an ordinary user cannot give a file away.
        if (written && ::geteuid() == 0) (void)::fchown(out.get(), existing.st_uid, existing.st_gid);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    if (written) written = ::fsync(out.get()) == 0;
    // close stands first so that it also runs after a failed write.
    written = out.close() && written;
    if (!written || ::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

void removeAbandonedTemporaryFiles(const std::string& target, std::chrono::seconds olderThan) {
    const std::string folder = folderOf(target);
    const std::string targetName = nameOf(target);
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryFileName(targetName, entry->d_name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat file {};
        if (::lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid()) continue;
        Descriptor leftover(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (leftover.get() >= 0) {
            // A lock we can take has no writer any more.
            if (::flock(leftover.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
        } else if (now - file.st_mtime >= olderThan.count()) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(entries);
}

std::string folderOfPath(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string fileNameOfPath(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string joinedPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return std::filesystem::path(name).is_relative() ? joinedPath(folder, name) : name;
}

std::string lexicallyNormalPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

PathKind pathKind(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return PathKind::Missing;
    if (std::filesystem::is_directory(status)) return PathKind::Folder;
    return std::filesystem::is_regular_file(status) ? PathKind::RegularFile : PathKind::Other;
}

bool pathEntryExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void createFolders(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

// Asks for write permission without creating anything; a folder that does not exist gives false.
bool canCreateFilesIn(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// An XDG_CONFIG_HOME of "/data/cfg" gives "/data/cfg/nachtwerk"; without it the folder lies under
// ".config" in the home folder. The path is only composed, not created.
std::string userSettingsFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the desktop's base-folder rules say.
    const std::filesystem::path base = configHome != nullptr && configHome[0] == '/'
                                           ? std::filesystem::path(configHome)
                                           : std::filesystem::path(homeFolder()) / ".config";
    return (base / "nachtwerk").string();
}

}  // namespace nachtwerk
