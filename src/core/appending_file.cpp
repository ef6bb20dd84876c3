#include "core/appending_file.h"

namespace {

bool OpenAt(AppendingFile* file) {
  file->descriptor = OpenForAppending(file->path);
  if (file->descriptor < 0) return false;
  if (!IdentityOfDescriptor(file->descriptor, &file->identity)) file->identity = {};
  return true;
}

// logrotate's usual way renames the file and expects a new one; the game
// notices at its next line that the path names another file (or none).
void FollowRotation(AppendingFile* file) {
  FileIdentity now;
  if (file->descriptor >= 0 && IdentityOfPath(file->path, &now) && now == file->identity) return;
  if (file->descriptor >= 0) CloseFile(file->descriptor);
  OpenAt(file);
}

}  // namespace

bool OpenAppendingFile(const std::string& path, AppendingFile* file) {
  CloseAppendingFile(file);
  if (KindOfPath(path) == PathKind::kDirectory) return false;
  file->path = path;
  if (OpenAt(file)) return true;
  file->path.clear();
  return false;
}

void CloseAppendingFile(AppendingFile* file) {
  if (file->descriptor >= 0) CloseFile(file->descriptor);
  *file = AppendingFile{};
}

bool AppendToFile(AppendingFile* file, const std::string& bytes) {
  if (file->path.empty()) return false;
  FollowRotation(file);
  if (file->descriptor < 0) return false;  // the folder went away
  return WriteToFile(file->descriptor, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}
