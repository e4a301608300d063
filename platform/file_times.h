// The modification times of files, for the one question the shell asks of them before a
// run (is the BASIC program older than its DAVO source?) and the compiler's way of saying
// that a compile failed: it dates the old program before its source.
#pragma once
#include <filesystem>

namespace platform {

// Whether both files exist and `a` was modified after `b`.
bool modified_after(const std::filesystem::path& a, const std::filesystem::path& b);

// When both exist and `file` is not already older: `file` gets a modification time one
// second before `reference`'s (its contents stay as they are).
void date_before(const std::filesystem::path& file, const std::filesystem::path& reference);

}  // namespace platform
