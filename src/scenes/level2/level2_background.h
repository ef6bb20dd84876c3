// The space sky: a panorama on the inside of a sphere seen through the
// screen, with parallax and a green-driven ripple, and the smear filter.
#pragma once

#include <cstdint>

// Loads the panorama and its alpha and builds the sphere table.
void LoadSpaceBackground();
// Fills `table` (1200 rows of 1600 and the spare rows below) with panorama
// indices; the spare rows repeat the last one.
void BuildSphereTable(uint32_t* table);
// Fills the per-green offsets into the sphere table for the current twist.
void BuildDisplacementTable();
void AnimateBackground(int32_t dt);
void DrawSpaceBackground();
void BlendSpaceBackground();
void SmearFrame();

// Makes the look-up of panorama pixels from the sphere table and the
// panorama; black where the panorama cannot be used.
void BuildSkyPixels();
// The sky window's top-left corner in the sphere table for the current
// centre and player position, kept where every displaced look-up stays inside.
void SkyWindowOrigin(int32_t* ox, int32_t* oy);
// The drifting centre for the current orbit.
void PlaceBackgroundCentre();
