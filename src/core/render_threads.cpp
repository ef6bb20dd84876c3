#include "core/render_threads.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/settings.h"
#include "core/trace.h"

namespace {

struct BandJob {
  RowBandDrawer draw = nullptr;
  const void* context = nullptr;
  int32_t firstRow = 0;
  int32_t rows = 0;
  int32_t bands = 1;
};

// Band b of a job: its rows split as evenly as whole rows allow.
int32_t BandStart(const BandJob& job, int32_t band) {
  return job.firstRow + static_cast<int32_t>(int64_t{job.rows} * band / job.bands);
}

// Bands come a few to a frame, a frame every few milliseconds: a worker that
// went to sleep after each band would be woken late for the next one (tens
// of microseconds on a busy machine, more than a small band takes), so it
// waits this long on its own first, and the main thread never sleeps for a
// band at all.
constexpr auto kWorkerSpin = std::chrono::milliseconds(2);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The pool lives as long as the program; its end joins the workers, so a
// run that returns from main without stopping them still ends cleanly.
struct RenderPool {
  std::mutex lock;               // guards sleepers, and the sleep itself
  std::condition_variable wake;  // a new job, or the end, for a sleeping worker
  int32_t sleepers = 0;
  std::thread workers[kMostRenderThreads - 1];
  int32_t workerCount = 0;
  std::atomic<uint64_t> generation{0};  // counts jobs; publishes job
  std::atomic<int32_t> pending{0};      // workers that have not yet finished with the job
  std::atomic<bool> stopping{false};
  BandJob job;  // written by the main thread only while no worker holds the last one

  ~RenderPool() { Stop(); }

  void Post(const BandJob& next) {
    job = next;
    pending.store(workerCount, std::memory_order_relaxed);
    generation.fetch_add(1, std::memory_order_release);
    std::lock_guard<std::mutex> hold(lock);
    if (sleepers > 0) wake.notify_all();
  }

  void WaitForWorkers() const {
    for (int spins = 0; pending.load(std::memory_order_acquire) != 0; ++spins) {
      if (spins < 4096)
        Pause();
      else
        std::this_thread::yield();  // a worker is off its core: let it have this one
    }
  }

  void Stop() {
    stopping.store(true);
    {
      std::lock_guard<std::mutex> hold(lock);
      wake.notify_all();
    }
    for (int32_t i = 0; i < workerCount; ++i) workers[i].join();
    workerCount = 0;
    stopping.store(false);
  }

  // The next job after seen, or false at the end.
  bool NextJob(uint64_t* seen) {
    const auto start = std::chrono::steady_clock::now();
    for (int spins = 1;; ++spins) {
      if (stopping.load(std::memory_order_acquire)) return false;
      const uint64_t now = generation.load(std::memory_order_acquire);
      if (now != *seen) {
        *seen = now;
        return true;
      }
      // Soon it only gives way: with more threads than cores a waiting worker
      // would otherwise keep one that has a band to draw off its core.
      if (spins < 1024)
        Pause();
      else
        std::this_thread::yield();
      if (spins % 64 == 0 && std::chrono::steady_clock::now() - start > kWorkerSpin) break;
    }
    std::unique_lock<std::mutex> hold(lock);
    ++sleepers;
    wake.wait(hold, [&] { return stopping.load() || generation.load() != *seen; });
    --sleepers;
    if (stopping.load()) return false;
    *seen = generation.load(std::memory_order_acquire);
    return true;
  }

  // seen: the jobs before the worker's start, which it must not draw again.
  void Work(int32_t band, uint64_t seen) {
    while (NextJob(&seen)) {
      const BandJob mine = job;
      // A job with fewer bands than threads has none for this one.
      if (band < mine.bands) mine.draw(mine.context, BandStart(mine, band), BandStart(mine, band + 1));
      pending.fetch_sub(1, std::memory_order_release);
    }
  }
};

RenderPool gPool;
int32_t gSetting = 0;
// A drawer that asks for bands itself gets its rows drawn whole: the workers
// are all busy with the job it belongs to.
thread_local bool gInsideBand = false;

int32_t MachineCores() {
#if defined(__linux__)
  // The cores this process may run on: under taskset that is fewer than the machine has.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void DrawInBands(int32_t firstRow, int32_t endRow, int32_t minimumRows, RowBandDrawer draw, const void* context) {
  const int32_t rows = endRow - firstRow;
  if (rows <= 0) return;
  const int32_t most = rows / std::max<int32_t>(minimumRows, 1);
  const int32_t bands = std::min(gPool.workerCount + 1, most);
  if (bands <= 1 || gInsideBand) {
    draw(context, firstRow, endRow);
    return;
  }
  const BandJob job{draw, context, firstRow, rows, bands};
  gPool.Post(job);
  gInsideBand = true;
  draw(context, BandStart(job, 0), BandStart(job, 1));
  gInsideBand = false;
  gPool.WaitForWorkers();
}

int32_t StartRenderThreads(int32_t count) {
  StopRenderThreads();
  if (count <= 0) count = MachineCores();
  count = std::clamp(count, 1, kMostRenderThreads);
  // The workers take no signals: a stop signal belongs to the main loop.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  for (int32_t band = 1; band < count; ++band) {
    try {
      const uint64_t before = gPool.generation.load();  // no job is posted while the threads start
      gPool.workers[gPool.workerCount] = std::thread([band, before] {
        gInsideBand = true;
        gPool.Work(band, before);
      });
      ++gPool.workerCount;
    } catch (const std::system_error& error) {
      TraceLog("render threads: thread %d of %d could not start (%s); drawing with %d", band + 1, count, error.what(),
               gPool.workerCount + 1);
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return gPool.workerCount + 1;
}

void StopRenderThreads() { gPool.Stop(); }

int32_t RenderThreadCount() { return gPool.workerCount + 1; }

void RegisterRenderThreadSettings() {
  static const Setting settings[] = {
      {"render-threads", SettingType::kInteger, &gSetting, "N",
       "threads drawing the heavy passes in horizontal bands, the same picture at any count (0: one per core, at "
       "most 4; 1: all on the main thread)",
       0, kMostRenderThreads},
  };
  RegisterSettings("Display", settings);
}

int32_t RenderThreadSetting() { return gSetting; }
