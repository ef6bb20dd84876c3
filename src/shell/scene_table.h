// The three scenes' entry points, called by SceneId.
#pragma once

#include <cstdint>
#include <string>

struct SceneEntryPoints {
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
};

// The entry points of a scene, or none for an id outside 0..2.
const SceneEntryPoints* SceneFor(int32_t sceneId);

// Replaces the three scenes (tests record what the shell calls); none restores the game's own.
void SetSceneTable(const SceneEntryPoints* table);
