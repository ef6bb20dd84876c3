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

// What makes a table unusable, "" when nothing. A blend adds row w's share of
// one colour to row 127 - w's of the other, so the two rows must give every
// value back (to a step or two of rounding); a table of zeros or noise does
// not, and the title, the stars and every blend vanish or smear.
std::string ColourTableProblem(const uint8_t* table) {
  bool allZero = true;
  for (size_t i = 0; i < kColourFileBytes && allZero; ++i) allZero = table[i] == 0;
  if (allZero) return "all zero: the title, the stars and every blend stay black";
  for (int w = 0; w < 128; ++w)
    for (int c = 0; c < 256; ++c) {
      const int sum = table[w * 256 + c] + table[(127 - w) * 256 + c];
      if (sum < c - 2 || sum > c + 2)
        return "not a colour table: rows " + std::to_string(w) + " and " + std::to_string(127 - w) + " blend " +
               std::to_string(c) + " to " + std::to_string(sum) + " (each pair of blend rows must give a value back)";
    }
  return "";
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
      if (read < kColourFileBytes) {
        WarnBadDataFile(DataFilePath("coltab.dat"),
                        "cut short (" + std::to_string(read) + " of " + std::to_string(kColourFileBytes) + " bytes)");
      } else if (const std::string problem = ColourTableProblem(ColourTable); !problem.empty()) {
        TraceLog("GfxInit: coltab.dat is %s", problem.c_str());
        WarnBadDataFile(DataFilePath("coltab.dat"), problem);
      }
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
