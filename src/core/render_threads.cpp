#include "core/render_threads.h"

#include <pthread.h>

#include <algorithm>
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

// The pool lives as long as the program; its end joins the workers, so a
// run that returns from main without stopping them still ends cleanly.
struct RenderPool {
  std::mutex lock;
  std::condition_variable wake;  // a new job, or the end
  std::condition_variable done;  // the last band of a job is drawn
  std::thread workers[kMostRenderThreads - 1];
  int32_t workerCount = 0;
  uint64_t generation = 0;  // counts jobs; a worker draws each one once
  int32_t pending = 0;      // the workers' bands of the job not drawn yet
  bool stopping = false;
  BandJob job;

  ~RenderPool() { Stop(); }

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stopping = true;
    }
    wake.notify_all();
    for (int32_t i = 0; i < workerCount; ++i) workers[i].join();
    workerCount = 0;
    stopping = false;
  }

  // seen: the jobs before the worker's start, which it must not draw again.
  void Work(int32_t band, uint64_t seen) {
    for (;;) {
      BandJob mine;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        mine = job;
      }
      // A job with fewer bands than threads counts on this one only if it has its band.
      if (band >= mine.bands) continue;
      mine.draw(mine.context, BandStart(mine, band), BandStart(mine, band + 1));
      std::lock_guard<std::mutex> hold(lock);
      if (--pending == 0) done.notify_one();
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
  BandJob job{draw, context, firstRow, rows, bands};
  {
    std::lock_guard<std::mutex> hold(gPool.lock);
    gPool.job = job;
    gPool.pending = bands - 1;
    ++gPool.generation;
  }
  gPool.wake.notify_all();
  gInsideBand = true;
  draw(context, BandStart(job, 0), BandStart(job, 1));
  gInsideBand = false;
  std::unique_lock<std::mutex> hold(gPool.lock);
  gPool.done.wait(hold, [] { return gPool.pending == 0; });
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
      const uint64_t before = gPool.generation;  // no job is posted while the threads start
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
