/*
 * Helpers that let a test work on real files and environment variables and leave neither behind:
 * the two classes undo in their destructors what their constructors did, and the two functions
 * read and write whole files byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "TestSystem.h"

namespace nachtwerk::testing {

// A fresh folder for one test, removed with everything in it afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device randomness;
        // create_directory returns false when the name is already taken, so another number is
        // drawn; other errors throw and end the loop.
        do {
            path_ = std::filesystem::temp_directory_path() / ("nachtwerk-test-" + std::to_string(randomness()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the test program.
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Paths are UTF-8 texts, as in the program.
    std::string operator/(const std::string& name) const {
        return (path_ / std::filesystem::u8path(name)).u8string();
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, just like an empty file. Binary mode keeps
// "\r\n" as two characters on Windows.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets an environment variable for one test and puts the old value back.
class EnvironmentVariable {
public:
    EnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            // Copied before the variable is set, since the pointer from getenv may not survive the
            // change.
            old_ = old;
            hadOld_ = true;
        }
        setEnvironmentVariable(name_, value);
    }
    ~EnvironmentVariable() { setEnvironmentVariable(name_, hadOld_ ? old_.c_str() : nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string name_;
    std::string old_;
    // Tells a variable that was empty from one that was not set: the first is put back as "", the
    // second removed.
    bool hadOld_ = false;
};

}  // namespace nachtwerk::testing
