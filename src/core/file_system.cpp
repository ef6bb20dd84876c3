/*
 * Wraps the POSIX path, directory and descriptor calls in small functions that keep no state and
 * report failure through their return value. A descriptor from OpenForReading or OpenForAppending
 * is a plain int owned by the caller, who hands it to the read, write or seek functions and ends
 * it with CloseFile. IdentityOfPath and IdentityOfDescriptor fill the same pair of numbers, so an
 * open file can be compared with whatever its path names now.
 */
#include "core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return PathKind::kNone;
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kDirectory;
  return PathKind::kOther;
}

long FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

bool DirectoryHasEntries(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return false;
  bool any = false;
  while (dirent* entry = readdir(dir)) {
    // Even an empty directory normally lists these two, so they do not count; the first other
    // entry settles the answer.
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      any = true;
      break;
    }
  }
  closedir(dir);
  return any;
}

bool FindEntryIgnoringCase(const std::string& directory, const std::string& name, std::string* found) {
  // opendir fails on an empty string, so the current directory has to be named.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  bool matched = false;
  while (dirent* entry = readdir(dir)) {
    // readdir gives no sorted order: with both "Walk.mp3" and "walk.mp3" present, either may be
    // the one returned.
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      *found = entry->d_name;
      matched = true;
      break;
    }
  }
  closedir(dir);
  return matched;
}

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  // readlink adds no terminating NUL, so one byte of the buffer is kept back for it.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  buffer[n] = '\0';
  std::string path(buffer);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY); }

bool IdentityOfPath(const std::string& path, FileIdentity* identity) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  *identity = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
  return true;
}

bool IdentityOfDescriptor(int descriptor, FileIdentity* identity) {
  struct stat info;
  if (fstat(descriptor, &info) != 0) return false;
  *identity = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
  return true;
}

int OpenForAppending(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

long WriteToFile(int descriptor, const void* from, size_t size) {
  const char* at = static_cast<const char*>(from);
  size_t left = size;
  // write may take fewer bytes than asked: if it takes 4 of 10, the next turn offers the remaining
  // 6. A size of 0 returns 0 without a call.
  while (left > 0) {
    ssize_t n = write(descriptor, at, left);
    // A signal that arrived before any byte was written is no failure; the same bytes are offered
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    at += n;
    left -= static_cast<size_t>(n);
  }
  return static_cast<long>(size);
}

long ReadFromFile(int descriptor, void* into, size_t size) { return static_cast<long>(read(descriptor, into, size)); }

bool ReadFromOffset(int descriptor, long offset) {
  return lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

void CloseFile(int descriptor) { close(descriptor); }
