// Level 2's sky: the panorama the game looks up through its sphere table, and
// the weights with which the open gate's trails give way to it.
//
// The game reads the panorama through a fixed table of 1600 x 1200 entries,
// one per point (x, y) = (i - 800, j - 600) of a plane 125 units from the eye,
// and shows a screen-sized window of that plane, slid by whole pixels. What
// the player sees is therefore the plane, not the panorama: the panorama is
// the plane warped, turned by half a turn (its left column is the plane's
// right edge, its top row the plane's bottom) and spread very unevenly, about
// five panorama pixels to one plane pixel in the middle and one to two or
// three near the window's edges. So the sky is designed on the plane and each
// panorama pixel is painted with the plane point it stands for.
#pragma once

#include "paint/paint_kit.h"

inline constexpr int kPanoramaPaintRows = 1920;  // the table reads rows up to 1914

// The plane point that the sphere table maps into panorama position (u, v),
// in fractional panorama pixels, and the other way round; both follow the
// table's own formulas.
void PanoramaToPlane(double u, double v, double* x, double* y);
void PlaneToPanorama(double x, double y, double* u, double* v);

// The whole panorama, 2048 x kPanoramaPaintRows.
paint::Canvas PaintPanorama();
// 800 x 600: low in the middle, where the gate's trails are kept, rising to
// the edges, where the sky shows through.
paint::GreyCanvas PaintSkyWeights();
