#include "osc/udp_batch_sender.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/trace.h"
#include "osc/udp_sender.h"

namespace {

// The most datagrams one sendmmsg call takes (the system's limit of vectors).
constexpr size_t kPerCall = 1024;
constexpr int32_t kCloseWaitMs = 500;
// How long the thread waits for room in the socket's buffer before it looks
// whether it should stop.
constexpr int kRoomWaitMs = 50;

}  // namespace

struct UdpBatchSender::Link {
  int socket = -1;
  bool connected = false;
  sockaddr_in destination{};

  mutable std::mutex mutex;
  std::condition_variable wake;  // the thread: work or stop
  std::condition_variable idle;  // Flush: everything sent
  std::deque<DatagramBatch> waiting;
  std::vector<DatagramBatch> spare;  // emptied batches, their storage kept
  bool busy = false;                 // the thread is sending a frame
  bool stop = false;
  bool held = false;
  std::thread thread;

  BatchSendStats stats;
  uint64_t failuresTraced = 0;
  bool dropping = false;
  uint64_t dropRunFrames = 0;
  uint64_t dropRunDatagrams = 0;

  // A frame lost its droppable datagrams; called with the lock held.
  void NoteDropped(uint64_t datagrams) {
    ++stats.framesDropped;
    stats.datagramsDropped += datagrams;
    if (!dropping)
      TraceLog("UdpBatchSender->QueueFrame: peer behind, dropping whole frames of coordinate cues (%llu in this one)",
               static_cast<unsigned long long>(datagrams));
    dropping = true;
    ++dropRunFrames;
    dropRunDatagrams += datagrams;
  }

  // A frame's droppable datagrams went out; called with the lock held.
  void NoteKept() {
    if (!dropping) return;
    TraceLog("UdpBatchSender->QueueFrame: peer caught up after %llu dropped frames (%llu cues)",
             static_cast<unsigned long long>(dropRunFrames), static_cast<unsigned long long>(dropRunDatagrams));
    dropping = false;
    dropRunFrames = 0;
    dropRunDatagrams = 0;
  }

  bool WaitingHoldsDroppable() const {
    for (const DatagramBatch& b : waiting)
      if (b.droppableCount > 0) return true;
    return false;
  }

  // Sends one frame; runs on the thread without the lock.
  void SendFrame(const DatagramBatch& batch, uint64_t* sent, uint64_t* failed, uint64_t* refused) {
    std::vector<mmsghdr> headers(std::min(kPerCall, batch.ends.size()));
    std::vector<iovec> vectors(headers.size());
    size_t next = 0;
    size_t retried = SIZE_MAX;  // the datagram already sent again after a refusal
    const size_t count = batch.ends.size();
    while (next < count) {
      size_t n = std::min(kPerCall, count - next);
      for (size_t k = 0; k < n; ++k) {
        int32_t i = static_cast<int32_t>(next + k);
        vectors[k].iov_base = const_cast<uint8_t*>(batch.bytes.data()) + batch.Begin(i);
        vectors[k].iov_len = batch.Length(i);
        headers[k] = mmsghdr{};
        // A connected socket sends to its peer (and hears its refusals).
        headers[k].msg_hdr.msg_name = connected ? nullptr : &destination;
        headers[k].msg_hdr.msg_namelen = connected ? 0 : sizeof destination;
        headers[k].msg_hdr.msg_iov = &vectors[k];
        headers[k].msg_hdr.msg_iovlen = 1;
      }
      int r = ::sendmmsg(socket, headers.data(), static_cast<unsigned>(n), 0);
      const int error = r < 0 ? errno : 0;
      // A dead peer's "port unreachable" stops a call short: it comes back
      // queued, and the call's rest goes in the next.
      if (r < static_cast<int>(n)) *refused += DrainRefusals(socket);
      if (r > 0) {
        next += static_cast<size_t>(r);
        *sent += static_cast<uint64_t>(r);
        continue;
      }
      if (r < 0 && (error == ECONNREFUSED || error == EHOSTUNREACH || error == ENETUNREACH) && retried != next) {
        // The refusal of an earlier datagram: this one was not sent and goes once more.
        retried = next;
        continue;
      }
      errno = error;
      if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS || errno == EINTR)) {
        // The buffer is full: wait for room, but give up the frame's rest on stop.
        pollfd p{socket, POLLOUT, 0};
        ::poll(&p, 1, kRoomWaitMs);
        std::lock_guard<std::mutex> lock(mutex);
        if (stop) {
          *failed += count - next;
          return;
        }
        continue;
      }
      // Refused outright (no route, a pending error): this datagram is lost, the next may go.
      ++next;
      ++*failed;
    }
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || (!waiting.empty() && !held); });
      if (waiting.empty()) break;  // stop, and nothing is left
      DatagramBatch batch = std::move(waiting.front());
      waiting.pop_front();
      busy = true;
      lock.unlock();
      uint64_t sent = 0, failed = 0, refused = 0;
      SendFrame(batch, &sent, &failed, &refused);
      refused += DrainRefusals(socket);
      ClearBatch(&batch);
      lock.lock();
      stats.datagramsSent += sent;
      stats.sendFailures += failed;
      stats.refusals += refused;
      spare.push_back(std::move(batch));
      busy = false;
      if (waiting.empty()) idle.notify_all();
      if (stop && failed > 0) {
        // Stopping gave up the rest: what still waits goes the same way.
        for (const DatagramBatch& b : waiting) stats.sendFailures += b.ends.size();
        waiting.clear();
      }
    }
    idle.notify_all();
  }
};

UdpBatchSender::UdpBatchSender() : link_(std::make_unique<Link>()) {}

// The game closes its link at shutdown (ClosePeers); at process exit the trace
// may already be gone, so what is left is stopped without a word.
UdpBatchSender::~UdpBatchSender() { Stop(); }

bool UdpBatchSender::IsOpen() const { return link_->socket >= 0; }

void UdpBatchSender::Open(int32_t port, const char* host) {
  Link& link = *link_;
  if (link.socket >= 0) return;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
    TraceLog("unknown host '%s' \n", host);
    return;
  }
  link.destination = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  link.destination.sin_port = htons(static_cast<uint16_t>(port));
  freeaddrinfo(found);

  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    TraceLog("cannot open socket \n");
    return;
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0) {
    TraceLog("cannot bind port\n");
    ::close(fd);
    return;
  }
  // A frame of the scope's stream is some tens of thousands of datagrams; a
  // deep buffer lets the thread hand over whole calls' worth.
  int bytes = 4 << 20;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
  link.connected = ConnectForRefusals(fd, &link.destination, sizeof link.destination);
  link.socket = fd;
  link.stop = false;
  link.thread = std::thread([&link] { link.Run(); });
}

bool UdpBatchSender::Behind() const {
  std::lock_guard<std::mutex> lock(link_->mutex);
  return link_->WaitingHoldsDroppable();
}

bool UdpBatchSender::Dropping() const {
  std::lock_guard<std::mutex> lock(link_->mutex);
  return link_->dropping;
}

void UdpBatchSender::QueueFrame(DatagramBatch* batch, int32_t skipped) {
  Link& link = *link_;
  if (batch->ends.empty() && skipped == 0) return;
  std::unique_lock<std::mutex> lock(link.mutex);
  if (link.socket < 0) {
    link.stats.sendFailures += batch->ends.size();
    ClearBatch(batch);
  } else {
    if (skipped > 0) {
      link.NoteDropped(static_cast<uint64_t>(skipped) + static_cast<uint64_t>(DropDroppable(batch)));
    } else if (batch->droppableCount > 0 && link.WaitingHoldsDroppable()) {
      link.NoteDropped(static_cast<uint64_t>(DropDroppable(batch)));
    } else if (batch->droppableCount > 0) {
      link.NoteKept();
    }
    if (!batch->ends.empty()) {
      ++link.stats.framesQueued;
      link.waiting.push_back(std::move(*batch));
      if (!link.spare.empty()) {
        *batch = std::move(link.spare.back());
        link.spare.pop_back();
      } else {
        *batch = DatagramBatch{};
      }
      link.wake.notify_one();
    }
  }
  ClearBatch(batch);
  if (link.stats.sendFailures > link.failuresTraced) {
    link.failuresTraced = link.stats.sendFailures;
    lock.unlock();
    TraceLog("cannot send data %d \n", -1);
  }
}

bool UdpBatchSender::Flush(int32_t timeoutMs) {
  Link& link = *link_;
  std::unique_lock<std::mutex> lock(link.mutex);
  if (link.socket < 0) return link.waiting.empty();
  return link.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return link.waiting.empty() && !link.busy; });
}

void UdpBatchSender::Close() {
  Link& link = *link_;
  if (link.socket < 0) return;
  Stop();
  if (link.stats.framesDropped > 0)
    TraceLog("UdpBatchSender->Close: %llu frames of coordinate cues dropped in all (%llu cues)",
             static_cast<unsigned long long>(link.stats.framesDropped),
             static_cast<unsigned long long>(link.stats.datagramsDropped));
}

void UdpBatchSender::Stop() {
  Link& link = *link_;
  if (link.socket < 0) return;
  Flush(kCloseWaitMs);
  {
    std::lock_guard<std::mutex> lock(link.mutex);
    link.stop = true;
  }
  link.wake.notify_all();
  link.thread.join();
  ::close(link.socket);
  link.socket = -1;
  link.waiting.clear();
  link.busy = false;
}

void UdpBatchSender::Hold(bool held) {
  {
    std::lock_guard<std::mutex> lock(link_->mutex);
    link_->held = held;
  }
  link_->wake.notify_all();
}

BatchSendStats UdpBatchSender::Stats() const {
  std::lock_guard<std::mutex> lock(link_->mutex);
  return link_->stats;
}
