#pragma once
// Replacing a small file whole, so that a crash, a full disk or a power cut
// leaves either the old contents or the new ones, never a mix or nothing.

#include <string>
#include <string_view>

// Where writing to `path` really lands: symbolic links are followed (to a
// target that need not exist yet). The path itself when it is no link or the
// links loop.
std::string FollowLinks(const std::string& path);

// Writes `bytes` to a temporary file of a unique name beside the target of
// `path` (see FollowLinks), flushes it to the disk, renames it over the target
// and flushes the directory. An existing target keeps its permission bits.
// False, with a short reason in `error`, when any step failed; the old file is
// then untouched and no temporary file is left.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Removes the temporary files that writers of `path` killed halfway left
// beside its target. Only while holding the lock every writer of the file
// takes (platform/file_lock.h): else another's write in progress may go.
void RemoveStaleTemporaries(const std::string& path);
