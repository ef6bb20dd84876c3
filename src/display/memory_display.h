// A display without a screen: one 800 x 600 surface in memory. Headless runs
// present into it, and tests drive the device logic with it.
#pragma once

#include <vector>

#include "display/display_manager.h"

class MemoryDisplaySystem : public DisplaySystem {
 public:
  int32_t Enumerate(Report report, void* context) override;
  std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t* identifier) override;
  bool IsWindow(void* window) const override { return window != nullptr; }
  // The surface of the output created last (width * height words); empty before it has surfaces.
  const std::vector<uint32_t>& Surface() const;
  int32_t FramesShown() const { return framesShown_; }

 private:
  friend class MemoryDisplayOutput;
  const std::vector<uint32_t>* surface_ = nullptr;
  int32_t framesShown_ = 0;
};
