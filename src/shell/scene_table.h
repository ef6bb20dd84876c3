// The scenes, by SceneId: each one's name, data files and entry points. The
// one place the shell learns what scenes there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data_files.h"

struct ShellOptions;

struct SceneEntryPoints {
  const char* name;  // how reports and --help call the scene
  const DataFile* files;
  size_t fileCount;
  void (*Load)();
  void (*Start)();
  void (*Stop)();
  void (*Update)(int32_t elapsed);
  void (*Render)();
  void (*Step)();
  // Appends the scene's own fields to the pass's state line; may be none.
  void (*LogState)(std::string* line);
  // With --autoplay, called once a pass just before Step: steers the player as
  // a tracked visitor would, from the scene's own state; may be none.
  void (*Autoplay)();
  // Render, with each row also copied to the presented surface (rows pitch
  // bytes apart) while it is still in the cache; may be none: the shell
  // copies the finished frame.
  void (*RenderInto)(uint8_t* surface, int32_t pitch) = nullptr;
};

// The entry points of a scene, or none for an id outside 0..kSceneCount - 1.
const SceneEntryPoints* SceneFor(int32_t sceneId);

// Hands each scene the start-up settings that are its own (level 2's steering style).
void HandSettingsToScenes(const ShellOptions& options);

// Replaces the scenes (tests record what the shell calls); none restores the game's own.
void SetSceneTable(const SceneEntryPoints* table);
