// A colour table of the test's own, in place while the scope lives; the
// table that was there before comes back afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "gfxlib/colour_table.h"

class ScopedColourTable {
 public:
  explicit ScopedColourTable(std::vector<uint8_t> table) : table_(std::move(table)), saved_(ColourTable) {
    table_.resize(kColourTableRows * 256);
    ColourTable = table_.data();
  }
  ~ScopedColourTable() { ColourTable = saved_; }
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
