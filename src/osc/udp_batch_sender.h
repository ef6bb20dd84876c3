// A UDP destination that takes a whole frame of datagrams at once and sends
// them on a thread of its own, many per system call, so that the frame never
// waits for the network. The wire sees every datagram on its own, in order.
//
// At most one frame waits behind the one being sent. When the link cannot keep
// up, a new frame's droppable datagrams (the scope's coordinate stream) are
// left out whole; everything else is always queued.
#pragma once

#include <cstdint>
#include <memory>

#include "osc/datagram_batch.h"

struct BatchSendStats {
  uint64_t framesQueued = 0;
  uint64_t datagramsSent = 0;
  uint64_t sendFailures = 0;   // datagrams the system refused
  uint64_t framesDropped = 0;  // frames whose droppable datagrams were left out
  uint64_t datagramsDropped = 0;
  uint64_t refusals = 0;  // "port unreachable" (or host) replies from the peer
};

class UdpBatchSender {
 public:
  UdpBatchSender();
  ~UdpBatchSender();
  UdpBatchSender(const UdpBatchSender&) = delete;
  UdpBatchSender& operator=(const UdpBatchSender&) = delete;

  // Looks the host (a name or dotted IPv4) up, opens the socket and starts the
  // sending thread; an open sender is left as it is. Failures are traced; a
  // sender left closed counts every datagram as a failure.
  void Open(int32_t port, const char* host);
  bool IsOpen() const;

  // True when a frame's droppable datagrams would be left out if the frame
  // were queued now: the caller may then not build them at all.
  bool Behind() const;
  // True while the last frame with droppable datagrams lost them.
  bool Dropping() const;
  // Takes the batch's datagrams (the batch is emptied for reuse). `skipped`
  // droppable datagrams of the frame were never built because the link was
  // behind; they count as dropped with the frame. Traces when dropping starts
  // and ends, and the sends that failed since the last call.
  void QueueFrame(DatagramBatch* batch, int32_t skipped = 0);
  // Waits until everything queued is sent, at most timeoutMs; true when it was.
  bool Flush(int32_t timeoutMs);
  // Sends what is queued (bounded wait), stops the thread, closes the socket,
  // and traces what was dropped in all.
  void Close();

  BatchSendStats Stats() const;
  // While held the thread sends nothing, as over a link that has stalled.
  void Hold(bool held);

 private:
  // Close without the trace.
  void Stop();
  struct Link;
  std::unique_ptr<Link> link_;
};
