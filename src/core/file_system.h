// The machine's files and directories: the one place that calls the POSIX
// file and directory functions, so that everything above it stays plain code.
#pragma once

#include <cstddef>
#include <string>

enum class PathKind { kNone, kFile, kDirectory, kOther };

// What is at `path` (symbolic links followed); kNone when nothing is, or it cannot be looked at.
PathKind KindOfPath(const std::string& path);
// The size of the regular file at `path`, or -1.
long FileSize(const std::string& path);
// True when `path` is a directory with at least one entry besides "." and "..".
bool DirectoryHasEntries(const std::string& path);
// The name of the first entry of `directory` ("" for the current one) that
// equals `name` without regard to case; false when none does or it cannot be read.
bool FindEntryIgnoringCase(const std::string& directory, const std::string& name, std::string* found);
// The directory the running program was started from, or ".".
std::string ExecutableDirectory();

// Which file a path or an open descriptor is: a file moved away and one made
// in its place differ, the same file under a new name does not.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// False when nothing is at `path` (or it cannot be looked at).
bool IdentityOfPath(const std::string& path, FileIdentity* identity);
bool IdentityOfDescriptor(int descriptor, FileIdentity* identity);
// A descriptor that writes at the file's end whatever else cut or grew it
// (created, rw-r--r--, when missing), or -1.
int OpenForAppending(const std::string& path);
// Every byte or -1.
long WriteToFile(int descriptor, const void* from, size_t size);

// A descriptor open for reading, or -1.
int OpenForReading(const std::string& path);
// Up to `size` bytes, fewer at the end of the file; 0 at the end, -1 on failure.
long ReadFromFile(int descriptor, void* into, size_t size);
// The next read starts `offset` bytes into the file; false when it cannot.
bool ReadFromOffset(int descriptor, long offset);
void CloseFile(int descriptor);
