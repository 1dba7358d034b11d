// Prints how long the program's load and save of the settings file take for
// files just under the 1 MiB limit, each the median of several runs, through
// the real start-up load and the save of every Start (flush to disk included).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "ProfileFile.h"

namespace {

using Clock = std::chrono::steady_clock;
// Room for the save's own lines, so that the saved file stays under the limit too.
constexpr std::size_t fileSize = nachtwerk::ProfileFile::largestFileSize - 512;
const std::string programsKeys =
    "[Modus]\r\nAusschalt-Modus=Wecker\r\n[Zeit]\r\nModus=Countdown\r\nStunde=7\r\nMinute=30\r\nCountdown=15\r\n"
    "[Optionen]\r\nSound=/home/anna/Musik/wach.wav\r\nProgramm=/usr/bin/xeyes\r\n";

std::string filledWith(const std::string& line, const std::string& last) {
    std::string bytes;
    while (bytes.size() + line.size() + last.size() <= fileSize) bytes += line;
    bytes.append(fileSize - bytes.size() - last.size(), ';');
    return bytes + last;
}

// The same text in the profile files' Unicode form: FF FE and UTF-16LE (ASCII only here).
std::string inUnicode(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

double medianMilliseconds(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::string pattern = (std::filesystem::temp_directory_path() / "nachtwerk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path folder = pattern;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);

    struct Kind {
        const char* name;
        std::string bytes;
    };
    const std::string unicodeBody = filledWith("Zeile=" + std::string(40, 'x') + "\r\n", programsKeys);
    const Kind kinds[] = {
        {"keys of the user's in the program's section", filledWith("Schluessel=Wert\r\n", programsKeys)},
        {"nothing but line ends", filledWith("\n", programsKeys)},
        {"sections named as long as the program's", filledWith("[Zeiz]\r\nStunde=1\r\n", programsKeys)},
        {"one line", std::string(fileSize - programsKeys.size(), 'x') + "\r\n" + programsKeys},
        {"Unicode form", inUnicode(unicodeBody.substr(unicodeBody.size() / 2 - 1))},
    };

    std::printf("Settings file of %zu bytes (limit %zu), median of %d runs\n", fileSize,
                nachtwerk::ProfileFile::largestFileSize, runs);
    std::printf("%-46s %10s %10s\n", "file", "load ms", "save ms");
    for (const Kind& kind : kinds) {
        {
            std::ofstream out(folder / "Nachtwerk.ini", std::ios::binary | std::ios::trunc);
            out << kind.bytes;
        }
        nachtwerk::FakeServices fakes{nachtwerk::VirtualTime(2025, 6, 10, 20, 30)};
        fakes.programLocation.path = (folder / "Nachtwerk").string();
        nachtwerk::Nachtwerk program(fakes.services());
        program.start();
        nachtwerk::TMainForm& form = program.MainForm;
        const double load = medianMilliseconds(runs, [&] { program.dispatch([&] { form.IniFileLaden(); }); });
        const double save = medianMilliseconds(runs, [&] { program.dispatch([&] { form.IniFileSpeichern(); }); });
        const bool failed = !fakes.messageBoxes.boxes.empty();
        std::printf("%-46s %10.2f %10.2f%s\n", kind.name, load, save, failed ? "  (an error box came)" : "");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
