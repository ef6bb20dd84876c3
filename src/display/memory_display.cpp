/*
 * Presents into a vector of 32-bit pixels: an output allocates it in CreateSurfaces, hands out its
 * memory in Lock and counts a frame in UnlockAndShow. The system holds only a pointer to the
 * surface of the output created last. Outputs write to their system, also when destroyed, so it
 * must outlive them.
 */
#include "display/memory_display.h"

class MemoryDisplayOutput : public DisplayOutput {
 public:
  explicit MemoryDisplayOutput(MemoryDisplaySystem* system) : system_(system) { system_->surface_ = &surface_; }
  ~MemoryDisplayOutput() override {
    // When a device is opened again, the new output is built before the old one is destroyed; the
    // check keeps the old one from withdrawing the new surface.
    if (system_->surface_ == &surface_) system_->surface_ = nullptr;
  }
  int32_t TakeScreen(void*, bool, int32_t width, int32_t height, int32_t) override {
    if (width <= 0 || height <= 0) return kDisplayFailure;
    width_ = width;
    height_ = height;
    return 0;
  }
  int32_t CreateSurfaces() override {
    surface_.assign(static_cast<size_t>(width_) * height_, 0);
    return 0;
  }
  bool HasSurfaces() const override { return !surface_.empty(); }
  bool IsLost() override { return false; }
  void Restore() override {}
  // The pitch is in bytes: a row of 800 pixels gives 3200.
  int32_t Lock(uint8_t** pixels, int32_t* pitch) override {
    *pixels = reinterpret_cast<uint8_t*>(surface_.data());
    *pitch = width_ * 4;
    return 0;
  }
  void UnlockAndShow() override { ++system_->framesShown_; }
  void ReleaseSurfaces() override { surface_.clear(); }
  void GiveBackScreen() override {}

 private:
  MemoryDisplaySystem* system_;
  std::vector<uint32_t> surface_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

const std::vector<uint32_t>& MemoryDisplaySystem::Surface() const {
  // Gives the returned reference something to refer to while no output exists.
  static const std::vector<uint32_t> none;
  return surface_ != nullptr ? *surface_ : none;
}

int32_t MemoryDisplaySystem::Enumerate(Report report, void* context) {
  static const uint8_t defaultDisplay[16] = {};
  report(defaultDisplay, context);
  return 0;
}

std::unique_ptr<DisplayOutput> MemoryDisplaySystem::CreateOutput(const uint8_t*) {
  return std::make_unique<MemoryDisplayOutput>(this);
}
