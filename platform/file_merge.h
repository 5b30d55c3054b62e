#pragma once
// Saving a file that other copies of the program save too: under one lock,
// read what is on disk now, merge this copy's state into it and replace the
// file whole. Whoever saves last then keeps what the others saved before.

#include <functional>
#include <optional>
#include <string>

// Given what is on disk (nothing, or its first max_bytes), makes the bytes to
// write. False leaves the file as it is.
using FileMerge =
    std::function<bool(const std::optional<std::string>& on_disk, std::string& bytes)>;

// Holding the lock at `lock_path` (platform/file_lock.h): removes the
// temporary files killed writers left, reads `path` again, asks `merge` and
// replaces the file (platform/file_replace.h). A file that is there but cannot
// be read is never written over. False, with the reason in `error`, when
// reading or writing failed. When the lock cannot be had the merge and the
// write still happen: a whole file, though maybe not both copies' news.
bool MergeIntoFile(const std::string& path, const std::string& lock_path, size_t max_bytes,
                   const FileMerge& merge, std::string& error);

// The first max_bytes of a regular file; nothing when `path` names nothing.
// False, with the reason, when it is there but cannot be read.
bool ReadSmallFile(const std::string& path, size_t max_bytes, std::optional<std::string>& bytes,
                   std::string& error);
