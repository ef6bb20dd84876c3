// Colour tables for tests: one of the game's shape, and a table of the
// test's own in place while a scope lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "gfxlib/colour_table.h"

// The shape the game's table has: row w scales by w / 127 rounded (so
// drawers may take their rounded path), the rows above 127 brighten.
inline std::vector<uint8_t> BlendTable() {
  std::vector<uint8_t> table(kColourTableRows * 256);
  for (int w = 0; w < 128; ++w)
    for (int c = 0; c < 256; ++c) table[w * 256 + c] = static_cast<uint8_t>((c * w + 63) / 127);
  for (int w = 128; w < 256; ++w)
    for (int c = 0; c < 256; ++c) table[w * 256 + c] = static_cast<uint8_t>(c + (255 - c) * (w - 127) / 128);
  for (int k = 0; k < 128; ++k) std::memcpy(&table[(256 + k) * 256], &table[(127 - k) * 256], 256);
  return table;
}

// The table in place while the scope lives; the one that was there before
// comes back afterwards.
class ScopedColourTable {
 public:
  explicit ScopedColourTable(std::vector<uint8_t> table) : table_(std::move(table)), saved_(ColourTable) {
    table_.resize(kColourTableRows * 256);
    ColourTable = table_.data();
  }
  // A drawer's shortcut for the game's own table must not outlive the table.
  ~ScopedColourTable() {
    ColourTable = saved_;
    CheckColourTableRounding();
  }
  ScopedColourTable(const ScopedColourTable&) = delete;
  ScopedColourTable& operator=(const ScopedColourTable&) = delete;

  // The entries in place, for tests that change the table as they go.
  uint8_t& operator[](size_t i) { return table_[i]; }
  size_t size() const { return table_.size(); }
  std::vector<uint8_t>::iterator begin() { return table_.begin(); }
  std::vector<uint8_t>::iterator end() { return table_.end(); }

 private:
  std::vector<uint8_t> table_;
  uint8_t* saved_;
};
