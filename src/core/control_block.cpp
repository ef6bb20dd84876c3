/*
 * Defines the shared globals; a scene change is only recorded here, for the shell to act on.
 */
#include "core/control_block.h"

#include <cstdlib>

ControlBlock Control;
PlayerPoint PlayerPosition;
CentrePoint PlayerCentre;
uint32_t FrameClock = 0;
int32_t lastFrameTime = -1;
uint8_t lastKeyCode = 0xFF;
uint32_t* FrameBuffer = nullptr;
uint32_t* SnapshotBuffer = nullptr;

void RequestScene(int32_t sceneId) {
  Control.sceneId = sceneId;
  Control.restartRequested = 1;
}

bool AllocateFrameBuffers() {
  // Each buffer is tested separately, so a repeated call keeps what exists and retries only what
  // is absent.
  if (FrameBuffer == nullptr) FrameBuffer = static_cast<uint32_t*>(std::calloc(kScreenPixels, sizeof(uint32_t)));
  if (SnapshotBuffer == nullptr) SnapshotBuffer = static_cast<uint32_t*>(std::calloc(kScreenPixels, sizeof(uint32_t)));
  return FrameBuffer != nullptr && SnapshotBuffer != nullptr;
}
