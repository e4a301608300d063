// The memory file system: a map from normalised absolute paths to files and folders. The
// error numbers follow what the disk gives for the same case (see disk_file_system.cpp),
// so that a program sees one behaviour on both.
#include "platform/memory_file_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/basic_error.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Whether `path` is `base` or lies below it.
bool is_within(const fs::path& path, const fs::path& base) {
  // Compares whole path components, not characters: "/a/b/c" is within "/a/b", but "/a/bc" is not,
  // since "b" and "bc" differ.
  auto [b, p] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
  (void)p;
  return b == base.end();
}

}  // namespace

// A replacing writer keeps its bytes until finish() puts them in place; an appending one adds
// them to the file at once, as the disk does.
class MemoryWriter : public FileWriter {
 public:
  MemoryWriter(MemoryFileSystem& disk, fs::path key, bool replaces)
      : disk_(disk), key_(std::move(key)), replaces_(replaces) {}

  void write(std::string_view bytes) override {
    // A failed replacement stays failed: each later write, and finish(), throws the same error, so
    // a text with a gap never takes the file's place.
    if (failed_) throw BasicError(failed_);
    if (!replaces_) return disk_.grow(key_, bytes);
    // The old file still counts while its replacement is gathered. With a capacity of 10 and an
    // old file of 6 bytes, 5 new ones fail: 6 + 0 + 5 > 10.
    if (disk_.used() + pending_.size() + bytes.size() > disk_.capacity_) {
      failed_ = err::kDiskFull;
      throw BasicError(failed_);
    }
    pending_.append(bytes);
  }

  void finish() override {
    if (!replaces_) return;
    if (failed_) throw BasicError(failed_);
    // The tree may have changed since replace() looked at it, so the folder and the name are
    // checked again before anything is put in place.
    if (!disk_.find(key_.parent_path())) throw BasicError(err::kPathNotFound);
    MemoryFileSystem::Node* old = disk_.find(key_);
    if (old && old->folder) throw BasicError(err::kPathFileAccessError);
    // An existing node is reused, so its read-only mark is kept; a missing one is made here, even
    // when no bytes were written.
    MemoryFileSystem::Node& node = disk_.nodes_[key_];
    node.bytes = std::move(pending_);
    node.mtime = std::time(nullptr);
  }

 private:
  // Held by reference, so the file system must outlive its writers.
  MemoryFileSystem& disk_;
  // The path and not a pointer to the node, which could be removed or renamed between two writes.
  fs::path key_;
  bool replaces_;
  std::string pending_;
  int failed_ = 0;
};

fs::path MemoryFileSystem::key(const fs::path& path) {
  fs::path k = (path.is_absolute() ? path : fs::path("/") / path).lexically_normal();
  // A trailing slash leaves an empty last component: "a/../b/" becomes "/b/" and then "/b". The
  // root has no filename either, but must stay as it is.
  if (!k.has_filename() && k != k.root_path()) k = k.parent_path();
  return k;
}

MemoryFileSystem::Node* MemoryFileSystem::find(const fs::path& k) {
  auto it = nodes_.find(k);
  return it == nodes_.end() ? nullptr : &it->second;
}

const MemoryFileSystem::Node* MemoryFileSystem::find(const fs::path& k) const {
  auto it = nodes_.find(k);
  return it == nodes_.end() ? nullptr : &it->second;
}

// The root has to exist from the start: check_folder_of() looks it up as the parent of every
// top-level path.
MemoryFileSystem::MemoryFileSystem() { nodes_[key("/")].folder = true; }

void MemoryFileSystem::check_folder_of(const fs::path& k) const {
  const Node* folder = find(k.parent_path());
  if (!folder || !folder->folder) throw BasicError(err::kPathNotFound);
}

namespace {
// The first folder on the way to `k` that is a file, if any: the disk's ENOTDIR.
template <typename Nodes>
bool file_in_the_way(const Nodes& nodes, const fs::path& k) {
  // Missing folders are passed over and the climb goes on: with a file at "/a", the path "/a/b/c"
  // gives true although "/a/b" does not exist.
  for (fs::path up = k.parent_path(); up != up.root_path(); up = up.parent_path()) {
    auto it = nodes.find(up);
    if (it != nodes.end() && !it->second.folder) return true;
  }
  return false;
}
}  // namespace

uintmax_t MemoryFileSystem::used() const {
  uintmax_t total = 0;
  for (const auto& [k, node] : nodes_) total += node.bytes.size();
  return total;
}

void MemoryFileSystem::grow(const fs::path& k, std::string_view bytes) {
  // Checked before anything is added, so an append that does not fit leaves the file unchanged.
  if (used() + bytes.size() > capacity_) throw BasicError(err::kDiskFull);
  if (Node* node = find(k); node && !node->folder) {
    node->bytes.append(bytes);
    node->mtime = std::time(nullptr);
  }
}

std::string MemoryFileSystem::read(const fs::path& path, size_t limit) {
  const fs::path k = key(path);
  const Node* node = find(k);
  // A missing folder alone still gives 53 here; 76 is kept for a file standing where a folder is
  // needed.
  if (!node)
    throw BasicError(file_in_the_way(nodes_, k) ? err::kPathNotFound : err::kFileNotFound);
  // A file over the limit is refused whole, never cut short; one of exactly `limit` bytes is read.
  if (node->folder || node->bytes.size() > limit) throw BasicError(err::kPathFileAccessError);
  return node->bytes;
}

std::unique_ptr<FileWriter> MemoryFileSystem::replace(const fs::path& path) {
  const fs::path k = key(path);
  if (const Node* old = find(k)) {
    if (old->folder) throw BasicError(err::kPathFileAccessError);
    if (old->read_only) throw BasicError(err::kPermissionDenied);
  } else {
    check_folder_of(k);
  }
  return std::make_unique<MemoryWriter>(*this, k, true);
}

std::unique_ptr<FileWriter> MemoryFileSystem::append(const fs::path& path) {
  const fs::path k = key(path);
  if (const Node* old = find(k)) {
    if (old->folder || old->read_only) throw BasicError(err::kPathFileAccessError);
  } else {
    // Must come before check_folder_of(), which would report the same case as 76 instead of 75.
    if (file_in_the_way(nodes_, k)) throw BasicError(err::kPathFileAccessError);
    check_folder_of(k);
    // The file exists, empty, from the moment it is opened, even if nothing is ever written.
    nodes_[k].mtime = std::time(nullptr);
  }
  return std::make_unique<MemoryWriter>(*this, k, false);
}

FileInfo MemoryFileSystem::stat(const fs::path& path) {
  const Node* node = find(key(path));
  if (!node) return {};
  return {node->folder ? FileKind::Folder : FileKind::Regular, node->bytes.size(), node->mtime};
}

std::vector<std::string> MemoryFileSystem::list(const fs::path& folder) {
  const fs::path k = key(folder);
  const Node* node = find(k);
  std::vector<std::string> names;
  if (!node || !node->folder) return names;
  // The root is its own parent_path(), so without the first test it would list itself.
  for (const auto& [path, entry] : nodes_)
    if (path != k && path.parent_path() == k) names.push_back(path.filename().string());
  return names;
}

bool MemoryFileSystem::remove(const fs::path& path) {
  const fs::path k = key(path);
  const Node* node = find(k);
  if (!node || k == k.root_path()) return false;
  // Erasing a folder that still has entries would leave nodes with no parent in the map.
  if (node->folder && !list(k).empty()) return false;
  nodes_.erase(k);
  return true;
}

void MemoryFileSystem::rename(const fs::path& from, const fs::path& to) {
  const fs::path kf = key(from), kt = key(to);
  const Node* source = find(kf);
  if (!source) throw BasicError(err::kPathNotFound);
  if (file_in_the_way(nodes_, kt)) throw BasicError(err::kPathFileAccessError);
  check_folder_of(kt);
  // Must come before the next checks: a path is within itself, so renaming a file to its own name
  // would otherwise fail with 75.
  if (kf == kt) return;
  // A folder cannot move below itself, as "/a" to "/a/b" would.
  if (kf == kf.root_path() || is_within(kt, kf)) throw BasicError(err::kPathFileAccessError);
  if (const Node* target = find(kt)) {
    if (target->folder != source->folder) throw BasicError(err::kPathFileAccessError);
    if (target->folder && !list(kt).empty()) throw BasicError(err::kPathFileAccessError);
    // The name must be free, because inserting a node handle under a key already present does not
    // replace the old node.
    nodes_.erase(kt);
  }
  // The paths are gathered first, since changing keys during the walk would disturb the iteration.
  std::vector<fs::path> moving;
  for (const auto& [path, node] : nodes_)
    if (is_within(path, kf)) moving.push_back(path);
  for (const fs::path& path : moving) {
    auto handle = nodes_.extract(path);
    // Moving "/a" to "/x" turns "/a/b/c" into "/x" / "b/c". The moved path itself is handled
    // apart, as its relative path is "." and would give "/x/.". Only the key changes, so bytes,
    // time and read-only mark go along.
    handle.key() = path == kf ? kt : kt / path.lexically_relative(kf);
    nodes_.insert(std::move(handle));
  }
}

bool MemoryFileSystem::same_file(const fs::path& a, const fs::path& b) {
  const fs::path ka = key(a);
  // Without links, two paths name the same file only when their keys are equal; a missing file is
  // not the same as itself.
  return find(ka) && ka == key(b);
}

uintmax_t MemoryFileSystem::free_space(const fs::path&) {
  const uintmax_t taken = used();
  // The capacity can be set below what is already held, and the unsigned difference would then
  // wrap to a huge number.
  return capacity_ > taken ? capacity_ - taken : 0;
}

void MemoryFileSystem::make_folder(const fs::path& folder) {
  const fs::path k = key(folder);
  fs::path up = k.root_path();
  // Starts after the root component: "/a/b" visits "/a", then "/a/b", and the root alone visits
  // nothing.
  for (auto part = std::next(k.begin()); part != k.end(); ++part) {
    up /= *part;
    if (const Node* node = find(up)) {
      if (!node->folder)
        throw std::invalid_argument("a file stands where a folder is wanted: " + up.string());
      continue;
    }
    Node& made = nodes_[up];
    made.folder = true;
    made.mtime = std::time(nullptr);
  }
}

void MemoryFileSystem::put(const fs::path& path, std::string bytes) {
  const fs::path k = key(path);
  make_folder(k.parent_path());
  // Neither the capacity nor a read-only mark is checked here, so a test can set up any state; an
  // existing mark is kept.
  Node& node = nodes_[k];
  if (node.folder) throw std::invalid_argument("a folder stands where a file is wanted: " + k.string());
  node.bytes = std::move(bytes);
  node.mtime = std::time(nullptr);
}

std::optional<std::string> MemoryFileSystem::contents(const fs::path& path) const {
  const Node* node = find(key(path));
  if (!node || node->folder) return std::nullopt;
  return node->bytes;
}

void MemoryFileSystem::set_read_only(const fs::path& path, bool read_only) {
  Node* node = find(key(path));
  if (!node) throw std::invalid_argument("no such file: " + path.string());
  node->read_only = read_only;
}

void MemoryFileSystem::set_mtime(const fs::path& path, std::time_t when) {
  Node* node = find(key(path));
  if (!node) throw std::invalid_argument("no such file: " + path.string());
  node->mtime = when;
}

void copy_folder(FileSystem& from, const fs::path& folder, MemoryFileSystem& into,
                 size_t limit) {
  // Made first, so that the folder exists in `into` even when there is no file to copy.
  into.make_folder(folder);
  for (const std::string& name : from.list(folder))
    if (from.stat(folder / name).kind == FileKind::Regular)
      into.put(folder / name, from.read(folder / name, limit));
}

}  // namespace platform
