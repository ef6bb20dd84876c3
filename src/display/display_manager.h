// The display devices: the list of displays the system reports, and the one
// the game takes at 800 x 600 x 32 and presents its frames on.
#pragma once

#include <cstdint>
#include <memory>

constexpr int32_t kDisplayFailure = static_cast<int32_t>(0x80004005u);  // the generic failure code

using PresentCallback = void (*)(uint8_t* surface, int32_t pitch);

// One opened display: the screen taken by the game and its visible surface.
class DisplayOutput {
 public:
  virtual ~DisplayOutput() = default;
  // Takes the screen for the window and sets the mode; 0 or a negative code.
  virtual int32_t TakeScreen(void* window, bool defaultDevice, int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
  // Creates the visible surface; 0 or a negative code.
  virtual int32_t CreateSurfaces() = 0;
  virtual bool HasSurfaces() const = 0;
  virtual bool IsLost() = 0;
  virtual void Restore() = 0;
  // Maps the visible surface for writing without waiting; 0 on success.
  virtual int32_t Lock(uint8_t** pixels, int32_t* pitch) = 0;
  // Unmaps the surface and shows it.
  virtual void UnlockAndShow() = 0;
  virtual void ReleaseSurfaces() = 0;
  // Restores the desktop and leaves the exclusive screen.
  virtual void GiveBackScreen() = 0;
};

// The platform's displays.
class DisplaySystem {
 public:
  virtual ~DisplaySystem() = default;
  // Calls report once per display with its identifier (all zero: the default
  // display) until report answers false; 0 or a negative code.
  using Report = bool (*)(const uint8_t identifier[16], void* context);
  virtual int32_t Enumerate(Report report, void* context) = 0;
  // The display object for an identifier (none: the default display), or none on failure.
  virtual std::unique_ptr<DisplayOutput> CreateOutput(const uint8_t* identifier) = 0;
  virtual bool IsWindow(void* window) const = 0;
};

class DisplayDevice {
 public:
  DisplayDevice();
  ~DisplayDevice();
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  int32_t OpenDevice(void* window);
  int32_t StartDevice();
  int32_t PresentDevice();
  void ReleaseDevice();

  uint8_t deviceId[16] = {};
  const uint8_t* identifier = nullptr;  // none for the default device, else deviceId
  void* window = nullptr;
  std::unique_ptr<DisplayOutput> output;  // the display object
  int32_t width = 640;
  int32_t height = 480;
  int32_t bitsPerPixel = 32;
  PresentCallback presentCallback = nullptr;
  DisplayDevice* next = nullptr;
  DisplaySystem* system = nullptr;
};

class DisplayManager {
 public:
  DisplayManager() = default;
  ~DisplayManager();
  DisplayManager(const DisplayManager&) = delete;
  DisplayManager& operator=(const DisplayManager&) = delete;

  void SetSystem(DisplaySystem* system) { system_ = system; }
  int32_t EnumerateDevices();
  DisplayDevice* FindDevice(int32_t index) const;
  void SetDeviceMode(int32_t index, int32_t width, int32_t height, int32_t bitsPerPixel);
  void SetPresentCallback(int32_t index, PresentCallback callback);
  void ReleaseAllDevices();
  int32_t AddDevice(const uint8_t identifier[16]);
  // Destroys every device (the list becomes empty).
  void Clear();
  int32_t Count() const { return count_; }

 private:
  static bool OnReport(const uint8_t identifier[16], void* context);

  DisplayDevice* first_ = nullptr;
  int32_t count_ = 0;
  int32_t added_ = 0;
  uint8_t defaultIdentifier_[16] = {};
  DisplaySystem* system_ = nullptr;
};

// The program's one display manager.
DisplayManager& Displays();
