// The state the shell shares with every subsystem: the control block, the
// player position and calibration centre, the frame clock and both buffers.
#pragma once

#include <cstdint>

#include "core/image.h"

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

enum ControlModeValue : int32_t {
  kControlInstallation = 0,
  kControlMouse = 1,
  kControlJoystick = 2,
  kControlKeyboard = 3,
};
constexpr int32_t kControlModeCount = 4;
// The modes' names in settings, recordings and demo files, by ControlModeValue; a null ends the list.
inline constexpr const char* kControlModeNames[kControlModeCount + 1] = {"installation", "mouse", "joystick",
                                                                         "keyboard", nullptr};

enum SceneIdValue : int32_t { kSceneIntro = 0, kSceneLevel1 = 1, kSceneLevel2 = 2 };
constexpr int32_t kSceneCount = 3;

enum InputEventValue : int32_t {
  kInputNone = -1,
  kInputKeyDown = 0,
  kInputKeyUp = 1,
  kInputJoystick = 2,
};

struct ControlBlock {
  int32_t controlMode = kControlKeyboard;
  int32_t bannerShown = 0;
  int32_t bannerTimeLeft = 0;
  int32_t restartRequested = 0;
  Image textImage;
  int32_t quitRequested = 0;
  int32_t sceneId = kSceneIntro;
  int32_t displayIndex = 0;
  int32_t inputEvent = kInputNone;
  int32_t keysDown = 0;
  int32_t keyTimers[4] = {-1, -1, -1, -1};  // up, down, left, right
};

struct PlayerPoint {
  float x = 128.0f;
  float y = 128.0f;
};

struct CentrePoint {
  float cx = 128.0f;
  float cy = 128.0f;
};

extern ControlBlock Control;
extern PlayerPoint PlayerPosition;
extern CentrePoint PlayerCentre;
extern uint32_t FrameClock;    // "now" of the presented frame, milliseconds, wraps
extern int32_t lastFrameTime;  // FrameClock of the previous presented frame, -1 before the first
extern uint8_t lastKeyCode;    // low byte of the previous key-down code, 0xFF at start

// 800 x 600 words 0x00RRGGBB, allocated once; never cleared between frames.
extern uint32_t* FrameBuffer;
// A second buffer of the same layout, for the intro's pinch.
extern uint32_t* SnapshotBuffer;

// Asks the shell for scene `sceneId` (the running one restarts). Nothing
// changes now: the shell stops every scene and starts this one at the top of
// the next pass, and until then no scene runs.
void RequestScene(int32_t sceneId);

// Allocates both buffers (zeroed) if they are not there yet; false when memory ran out.
bool AllocateFrameBuffers();
