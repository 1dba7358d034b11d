#pragma once

#include <cstdint>
#include <string>

namespace nachtwerk {

// The notification-area icon's state: tooltip and picture index.
class TrayIcon {
public:
    static constexpr std::size_t maxHintLength = 63;

    const std::string& hint() const { return hint_; }
    // The same text changes nothing; a longer one keeps its first 63 characters.
    void setHint(const std::string& hint);
    int imageIndex() const { return imageIndex_; }
    // Every call sends the picture again, also the one shown.
    void setImageIndex(int index);

    // Counts what must go to the shell; the view sends when these change.
    std::uint64_t hintRevision() const { return hintRevision_; }
    std::uint64_t imageRevision() const { return imageRevision_; }

private:
    std::string hint_ = "Nachtwerk";
    int imageIndex_ = 0;
    std::uint64_t hintRevision_ = 0;
    std::uint64_t imageRevision_ = 0;
};

}  // namespace nachtwerk
