// Start-up shows its first frame before every scene is in memory: the scene
// the run starts in loads first, the sound bank decodes on a thread of its
// own, and the other scenes load on another while the first one plays (level
// 1's pictures and level 2's panorama with its sky tables, most of the
// start-up's work). A scene that starts before its load is done waits for it.
#pragma once

#include <cstdint>

// Off (the default, for tests that follow the loads call by call), every
// scene loads on the calling thread and the sound bank is whole before the
// first pass; the game turns it on.
void SetLoadingBehind(bool behind);
bool LoadingBehind();

// Loads every scene through the scene table, `first` here and the rest as
// SetLoadingBehind says; the sound bank first, into the running output.
void LoadScenes(int32_t first);
// Before `scene` starts: waits for its load if it is still going on.
void WaitForSceneLoad(int32_t scene);
// Once a pass: takes in whatever has finished (decoded sounds, the scenes'
// loads), and tells what their files had wrong with them.
void TakeFinishedLoading();
// Waits for every load and takes it in.
void FinishLoading();

// The trace's note of how long the program took from its start to the end
// of its first frame's pass.
void NoteFirstFrame();
