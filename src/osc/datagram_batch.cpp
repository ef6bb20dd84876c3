/*
 * Packs datagrams back to back in one byte vector, with end offsets and droppable marks in
 * parallel vectors, and compacts all three in place.
 */
#include "osc/datagram_batch.h"

#include <cstring>

void AppendDatagram(DatagramBatch* batch, const uint8_t* data, int32_t length, bool droppable) {
  size_t at = batch->bytes.size();
  batch->bytes.resize(at + static_cast<size_t>(length));
  std::memcpy(batch->bytes.data() + at, data, static_cast<size_t>(length));
  batch->ends.push_back(static_cast<uint32_t>(batch->bytes.size()));
  batch->droppable.push_back(droppable ? 1 : 0);
  if (droppable) ++batch->droppableCount;
}

int32_t DropDroppable(DatagramBatch* batch) {
  int32_t dropped = batch->droppableCount;
  if (dropped == 0) return 0;
  uint32_t write = 0;
  uint32_t begin = 0;  // of datagram i in the old layout
  size_t kept = 0;
  // With lengths 8, 12 and 4 and the middle one droppable, ends 8, 20, 24 become 8, 12.
  for (size_t i = 0; i < batch->ends.size(); ++i) {
    uint32_t end = batch->ends[i];
    if (batch->droppable[i] == 0) {
      // write never passes begin, so bytes only move towards the front; source and target can
      // overlap, which memcpy does not allow.
      std::memmove(batch->bytes.data() + write, batch->bytes.data() + begin, end - begin);
      write += end - begin;
      batch->ends[kept] = write;
      batch->droppable[kept] = 0;
      ++kept;
    }
    begin = end;
  }
  batch->bytes.resize(write);
  batch->ends.resize(kept);
  batch->droppable.resize(kept);
  batch->droppableCount = 0;
  return dropped;
}

void ClearBatch(DatagramBatch* batch) {
  batch->bytes.clear();
  batch->ends.clear();
  batch->droppable.clear();
  batch->droppableCount = 0;
}
