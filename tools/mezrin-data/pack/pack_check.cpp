#include "pack/pack_check.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/mp3_decoder.h"
#include "audio/sound_table.h"
#include "core/data_path.h"
#include "core/file_system.h"
#include "gfxlib/image_files.h"
#include "pack/pack_scenes.h"
#include "pack/pack_writer.h"
#include "sound/pack_sound_table.h"

namespace {

constexpr long kColourTableBytes = 65536;

std::string GamePath(const char* file) {
  std::string path = std::string("DAT\\") + file;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool FileSize(const std::string& path, long* size) {
  *size = ::FileSize(path);
  return *size >= 0;
}

std::string Format(const char* format, long a, long b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The game's reader trusts the header's type and reads a fixed layout; a file
// in another layout loads without complaint but shows garbage, so the header
// is checked here before the reader runs.
bool CheckTgaHeader(const std::string& path, long size, bool colour, std::string* problem) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return (*problem = "cannot be opened", false);
  unsigned char header[18] = {};
  const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  std::fclose(file);
  if (!read) return (*problem = "shorter than a TGA header", false);
  const int type = header[2];
  const int depth = header[16];
  const long width = header[12] | (header[13] << 8);
  const long height = header[14] | (header[15] << 8);
  const int wantType = colour ? 2 : 3;
  const int wantDepth = colour ? 24 : 8;
  if (type != wantType || depth != wantDepth) {
    *problem = Format(colour ? "TGA type %ld, %ld bits (the game reads type 2, 24 bits)"
                             : "TGA type %ld, %ld bits (the game reads type 3, 8 bits)",
                      type, depth);
    return false;
  }
  if (header[0] != 0) return (*problem = "has an image ID (the game reads none)", false);
  if ((header[17] & 0x20) != 0) return (*problem = "stored top row first (the game would show it upside down)", false);
  if (size < 18 + width * height * (depth / 8)) return (*problem = "shorter than its pixels", false);
  return true;
}

// A TGA is checked against the description before the game's reader sees it;
// a JPEG is only read, since the game takes any JPEG the library decodes.
CheckResult CheckPicture(const DataFile& file, long* foundWidth, long* foundHeight) {
  CheckResult result{file.name, false, ""};
  const std::string path = MapDataPath(GamePath(file.name));
  long size = 0;
  if (!FileSize(path, &size)) return (result.detail = "missing", result);
  const bool jpeg = file.kind == DataKind::kJpeg;
  if (!jpeg && !CheckTgaHeader(path, size, file.kind == DataKind::kTgaColour, &result.detail)) return result;
  Image image;
  const bool read = jpeg ? ReadJpeg(path.c_str(), 0, &image) == 1 : ReadTga(path.c_str(), 0, &image) == 0;
  if (!read || image.pixels == nullptr) {
    ImageFree(&image);
    return (result.detail = jpeg ? "not a readable JPEG" : "unreadable", result);
  }
  const long width = image.width, height = image.height;
  ImageFree(&image);
  *foundWidth = width;
  *foundHeight = height;
  result.detail = PictureSizeProblem(file, static_cast<int32_t>(width), static_cast<int32_t>(height));
  result.ok = result.detail.empty();
  if (result.ok) result.detail = Format("%ld x %ld", width, height);
  return result;
}

// The pack's sound stored under this file name ("sfx/l1/walk.mp3"), or none.
const PackSound* PackSoundOf(const std::string& file) {
  for (int id = 0; id < kPackSoundCount; ++id)
    if (PackSoundFile(PackSoundTable()[id]) == file) return &PackSoundTable()[id];
  return nullptr;
}

CheckResult CheckSoundFile(const std::string& file, const std::string& gamePath);

// foundWidth and foundHeight: the picture's size once it could be read, else -1.
CheckResult CheckDataFile(const DataFile& file, long* foundWidth, long* foundHeight) {
  *foundWidth = *foundHeight = -1;
  if (file.kind == DataKind::kMp3) return CheckSoundFile(file.name, GamePath(file.name));
  return CheckPicture(file, foundWidth, foundHeight);
}

CheckResult CheckColourTable() {
  CheckResult result{"coltab.dat", false, ""};
  long size = 0;
  if (!FileSize(MapDataPath("DAT\\coltab.dat"), &size)) return (result.detail = "missing", result);
  result.detail = Format("%ld bytes", size, 0);
  if (size != kColourTableBytes) return (result.detail += ", must be 65536", result);
  result.ok = true;
  return result;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoder skips whatever stands before the first frame it recognises, so
// a file with a damaged start decodes without complaint: its first bytes are
// looked at here. The length is held to the pack's table to the frame, since
// the gapless decoder gives back exactly what was made and a loop that is
// longer or shorter than made no longer joins itself.
CheckResult CheckSoundFile(const std::string& file, const std::string& gamePath) {
  CheckResult result{file, false, ""};
  const std::string path = MapDataPath(gamePath);
  long size = 0;
  if (!FileSize(path, &size)) return (result.detail = "missing", result);
  DecodedSound decoded;
  if (!DecodeMp3File(path, &decoded)) return (result.detail = "not a readable MP3", result);
  const long ms = static_cast<long>(decoded.Frames() * 1000 / static_cast<size_t>(decoded.rate));
  result.detail = Format("%ld ms at %ld Hz", ms, decoded.rate);
  if (decoded.channels == 2) result.detail += ", stereo";
  const std::string bytes = ReadWholeFile(path);
  const Mp3FrameStart start = ReadMp3FrameStart(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (start.offset < 0) return (result.detail += ", does not begin with an MP3 frame (a damaged start)", result);
  if (start.rate != kSoundRate) return (result.detail += Format(", must be %ld Hz", kSoundRate, 0), result);
  const std::string shortfall = DecodedSoundShortfall(decoded);
  if (!shortfall.empty()) return (result.detail += ", " + shortfall, result);
  const PackSound* expected = PackSoundOf(file);
  const long frames = static_cast<long>(decoded.Frames());
  const long wanted = expected != nullptr ? PackSoundFrames(*expected) : frames;
  if (frames != wanted)
    return (result.detail +=
            Format(", %ld frames, must be %ld", frames, wanted) + Format(" (%ld ms)", wanted * 1000L / kSoundRate, 0),
            result);
  result.ok = true;
  return result;
}

CheckResult CheckSound(const SoundFile& sound) {
  // "dat\sfx\l1\walk.mp3" -> "sfx/l1/walk.mp3"
  std::string file = sound.path + 4;
  for (char& c : file)
    if (c == '\\') c = '/';
  return CheckSoundFile(file, sound.path);
}

// The game merges an alpha picture into its colour picture only when both
// have the same size (else the picture shows without alpha), so a pair that
// differs fails on the alpha's line.
void CheckAlphaSizes(const PackScene& scene, const std::vector<long>& widths, const std::vector<long>& heights,
                     CheckResult* results) {
  for (size_t i = 0; i < scene.count; ++i) {
    const int32_t alpha = scene.alphaOf(static_cast<int32_t>(i));
    if (alpha < 0 || static_cast<size_t>(alpha) >= scene.count || !results[i].ok || !results[alpha].ok) continue;
    if (widths[i] == widths[alpha] && heights[i] == heights[alpha]) continue;
    results[alpha].ok = false;
    results[alpha].detail +=
        ", must be the size of " + std::string(scene.files[i].name) + Format(" (%ld x %ld)", widths[i], heights[i]);
  }
}

}  // namespace

void CheckDataFiles(const std::string& packDir, const DataFile* files, size_t count,
                    std::vector<CheckResult>* results) {
  SetDataDirectory(packDir);
  long width, height;
  for (size_t i = 0; i < count; ++i) results->push_back(CheckDataFile(files[i], &width, &height));
}

bool CheckPack(const std::string& packDir, std::vector<CheckResult>* results) {
  results->clear();
  SetDataDirectory(packDir);
  results->push_back(CheckColourTable());
  for (const PackScene& scene : kPackScenes) {
    const size_t first = results->size();
    std::vector<long> widths(scene.count), heights(scene.count);
    for (size_t i = 0; i < scene.count; ++i) results->push_back(CheckDataFile(scene.files[i], &widths[i], &heights[i]));
    if (scene.alphaOf != nullptr) CheckAlphaSizes(scene, widths, heights, results->data() + first);
  }
  for (const SoundFile& sound : kSoundTable) results->push_back(CheckSound(sound));
  bool ok = true;
  for (const CheckResult& r : *results) ok = ok && r.ok;
  return ok;
}
