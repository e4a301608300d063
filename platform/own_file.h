// Files that belong to the user alone, such as the copy of unsaved work that a program keeps
// when its session ends: written whole or not at all and never through a link that someone
// put in the way, and found or removed only when they are the user's own.
#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

// `bytes` as the whole of `target`, readable and writable by this user only: a scratch file
// of a unique name beside it, made new (O_CREAT|O_EXCL, so never an old file and never a
// link), flushed to the disk, then renamed over `target`; a link or file that stood there
// is replaced, never written through. On failure nothing is left behind and `target` is as
// it was: BasicError 61 (disk full) or 75 (the folder cannot be written).
void write_own_file(const std::filesystem::path& target, std::string_view bytes);

// A regular file (not a link, not a folder) that belongs to this user.
bool is_own_file(const std::filesystem::path& path);

// Removes `path` when it is one of the user's own files, or a link (never what the link
// points to); false when nothing was removed.
bool remove_own_file(const std::filesystem::path& path);

}  // namespace platform
