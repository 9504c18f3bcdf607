#pragma once
// Whether a save killed in a child fell inside its writing. A save replaces
// its file through ".<file>.saving" beside it: made and written first, renamed
// over the file last. A kill that leaves one behind fell between the save's
// first write and its last; the temporary is then cleared away, so the next
// kill is judged on its own.

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

inline bool KillFellInsideTheSave(const std::filesystem::path& file) {
    const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".saving");
    std::error_code ignored;
    const bool inside = std::filesystem::exists(temporary, ignored);
    std::filesystem::remove(temporary, ignored);
    return inside;
}

// Waits until a save of the file has begun: its temporary is there. A kill
// that follows soon falls inside the save, however short a part of the
// writer's loop saving is. False when none began within the seconds given.
inline bool WaitUntilASaveBegins(const std::filesystem::path& file, int seconds = 10) {
    const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".saving");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::error_code ignored;
    while (!std::filesystem::exists(temporary, ignored))
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    return true;
}
