// One frame's datagrams for a peer, in the order they were sent. Each is
// marked whether the link may drop it when it cannot keep up: only the
// scope's coordinate stream may go, never an event, a level or a player value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DatagramBatch {
  std::vector<uint8_t> bytes;  // the datagrams back to back
  std::vector<uint32_t> ends;  // end offset of each datagram in bytes
  std::vector<uint8_t> droppable;
  int32_t droppableCount = 0;

  int32_t Count() const { return static_cast<int32_t>(ends.size()); }
  uint32_t Begin(int32_t i) const { return i == 0 ? 0 : ends[static_cast<size_t>(i) - 1]; }
  uint32_t Length(int32_t i) const { return ends[static_cast<size_t>(i)] - Begin(i); }
};

void AppendDatagram(DatagramBatch* batch, const uint8_t* data, int32_t length, bool droppable);
// Removes the droppable datagrams, keeping the others in their order; the
// result is how many went.
int32_t DropDroppable(DatagramBatch* batch);
// Empties the batch but keeps its storage for the next frame.
void ClearBatch(DatagramBatch* batch);
