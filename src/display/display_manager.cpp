/*
 * Keeps a linked list of display devices, filled by the system's enumeration through AddDevice,
 * and drives each device through its output object. A device is opened on a window, then started
 * to get its surfaces, then presented, and released at the end; starting fails without an output,
 * presenting without surfaces. Each device owns its successor, so deleting the first frees the
 * whole list.
 */
#include "display/display_manager.h"

#include <cstring>
#include <new>

namespace {
bool IsZero(const uint8_t identifier[16]) {
  static const uint8_t zero[16] = {};
  return std::memcmp(identifier, zero, 16) == 0;
}
}  // namespace

DisplayDevice::DisplayDevice() = default;

DisplayDevice::~DisplayDevice() {
  ReleaseDevice();
  delete next;  // a device owns the rest of the list
}

int32_t DisplayDevice::OpenDevice(void* newWindow) {
  if (newWindow == nullptr || system == nullptr || !system->IsWindow(newWindow)) return kDisplayFailure;
  window = newWindow;
  output = system->CreateOutput(identifier);
  if (!output) return kDisplayFailure;
  int32_t result = output->TakeScreen(window, identifier == nullptr, width, height, bitsPerPixel);
  return result < 0 ? result : 0;
}

int32_t DisplayDevice::StartDevice() {
  if (!output) return kDisplayFailure;
  return output->CreateSurfaces();
}

int32_t DisplayDevice::PresentDevice() {
  if (!output || !output->HasSurfaces()) return kDisplayFailure;
  // A lost output is restored before it is locked, so the same call can already draw on the new
  // surface.
  if (output->IsLost()) output->Restore();
  if (presentCallback != nullptr) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    // A surface that cannot be mapped now skips this frame; nothing waits for it.
    if (output->Lock(&pixels, &pitch) != 0) return 0;
    if (pixels != nullptr) presentCallback(pixels, pitch);
    // Runs after every successful Lock, even one that gave no pixels, so that no mapping is left
    // open.
    output->UnlockAndShow();
  }
  return 0;
}

void DisplayDevice::ReleaseDevice() {
  if (!output) return;
  output->ReleaseSurfaces();
  if (window != nullptr && system != nullptr && system->IsWindow(window)) output->GiveBackScreen();
  output.reset();
}

DisplayManager::~DisplayManager() { Clear(); }

void DisplayManager::Clear() {
  delete first_;
  first_ = nullptr;
  count_ = 0;
}

// Only devices really added are counted, and the third ends the enumeration. In a first
// enumeration the default display counts as one although the next device replaces it, so two
// others can stay listed.
bool DisplayManager::OnReport(const uint8_t identifier[16], void* context) {
  auto* self = static_cast<DisplayManager*>(context);
  if (self->AddDevice(identifier) == 0) {
    ++self->added_;
    if (self->added_ >= 3) return false;
  }
  return true;
}

int32_t DisplayManager::EnumerateDevices() {
  if (system_ == nullptr) return kDisplayFailure;
  int32_t result = system_->Enumerate(OnReport, this);
  return result < 0 ? result : 0;
}

int32_t DisplayManager::AddDevice(const uint8_t identifier[16]) {
  DisplayDevice* device = new (std::nothrow) DisplayDevice;
  if (device == nullptr) return kDisplayFailure;
  device->system = system_;
  // The default device stays listed only until another device is reported after it.
  if (first_ != nullptr && std::memcmp(first_->deviceId, defaultIdentifier_, 16) == 0) Clear();
  std::memcpy(device->deviceId, identifier, 16);
  // The pointer leads into the device itself, which works because devices cannot be copied.
  device->identifier = IsZero(identifier) ? nullptr : device->deviceId;
  // tail is the address of the link to fill, first_ or the last device's next, so an empty list
  // needs no case of its own. An identifier already listed fails and leaves the list as it was.
  DisplayDevice** tail = &first_;
  for (DisplayDevice* d = first_; d != nullptr; d = d->next) {
    if (std::memcmp(d->deviceId, device->deviceId, 16) == 0) {
      delete device;
      return kDisplayFailure;
    }
    tail = &d->next;
  }
  *tail = device;
  ++count_;
  return 0;
}

DisplayDevice* DisplayManager::FindDevice(int32_t index) const {
  if (index < 0) return nullptr;
  DisplayDevice* d = first_;
  // An index past the end walks d to null, which the setters take as nothing to do.
  for (int32_t i = 0; d != nullptr && i < index; ++i) d = d->next;
  return d;
}

void DisplayManager::SetDeviceMode(int32_t index, int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (DisplayDevice* d = FindDevice(index)) {
    d->width = width;
    d->height = height;
    d->bitsPerPixel = bitsPerPixel;
  }
}

void DisplayManager::SetPresentCallback(int32_t index, PresentCallback callback) {
  if (DisplayDevice* d = FindDevice(index)) d->presentCallback = callback;
}

// Closes the outputs but keeps the devices with their modes and callbacks, so that they can be
// opened again.
void DisplayManager::ReleaseAllDevices() {
  for (DisplayDevice* d = first_; d != nullptr; d = d->next) d->ReleaseDevice();
}

// The manager is destroyed at program exit; a device still open then calls its display system,
// which must still exist.
DisplayManager& Displays() {
  static DisplayManager manager;
  return manager;
}
