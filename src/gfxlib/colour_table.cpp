#include "gfxlib/colour_table.h"

#include <cstring>
#include <string>

#include "core/data_path.h"
#include "core/file_system.h"
#include "core/trace.h"
#include "gfxlib/image_files.h"

uint8_t* ColourTable = nullptr;
int32_t RowOffsetTable[kRowOffsetCount];

namespace {
const uint8_t* gRoundedTable = nullptr;
}  // namespace

bool ColourTableIsRounded() { return ColourTable != nullptr && ColourTable == gRoundedTable; }

void CheckColourTableRounding() {
  gRoundedTable = nullptr;
  if (ColourTable == nullptr) return;
  for (int w = 0; w < 128; ++w)
    for (int c = 0; c < 256; ++c)
      if (ColourTable[w * 256 + c] != RoundedWeight(c, w)) return;
  gRoundedTable = ColourTable;
}

namespace {

constexpr size_t kColourFileBytes = 256 * 256;
constexpr size_t kColourTableBytes = kColourTableRows * 256;

// Reads up to size bytes; a short file leaves the rest as it was (zero).
size_t ReadUpTo(int fd, uint8_t* into, size_t size) {
  size_t done = 0;
  while (done < size) {
    long n = ReadFromFile(fd, into + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace

void GfxInit() {
  TraceLog("> gfxlib < init");
  if (ColourTable == nullptr) {
    void* table = nullptr;
    AllocZeroed(&table, kColourTableBytes);
    ColourTable = static_cast<uint8_t*>(table);
  }
  if (ColourTable != nullptr) {
    std::memset(ColourTable, 0, kColourTableBytes);
    int fd = OpenDataFile("coltab.dat");
    if (fd >= 0) {
      size_t read = ReadUpTo(fd, ColourTable, kColourFileBytes);
      CloseFile(fd);
      // The rows it lacks stay black: every blend through them goes dark.
      if (read < kColourFileBytes)
        WarnBadDataFile(DataFilePath("coltab.dat"),
                        "cut short (" + std::to_string(read) + " of " + std::to_string(kColourFileBytes) + " bytes)");
    } else {
      WarnUnreadableDataFile(DataFilePath("coltab.dat"));
    }
    for (int k = 0; k < 128; ++k) std::memcpy(ColourTable + (256 + k) * 256, ColourTable + (127 - k) * 256, 256);
  }
  CheckColourTableRounding();
  InitRowOffsets();
}

void InitRowOffsets() {
  for (int i = 0; i < kRowOffsetCount; ++i) RowOffsetTable[i] = i * 800;
}
