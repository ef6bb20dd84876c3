#include "paint/level2_gate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using paint::AlphaPicture;
using paint::GradientNoise;
using paint::kPi;
using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;
using paint::ToByte;
using paint::ToWord;

namespace {

// The distance and angle of a pixel's middle from the picture's middle.
void Polar(int x, int y, int size, float* r, float* a) {
  const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
  *r = std::sqrt(dx * dx + dy * dy);
  *a = std::atan2(dy, dx);
}

}  // namespace

AlphaPicture PaintGateGlow() {
  AlphaPicture picture(kGlowSize, kGlowSize);
  const float edge = kGlowSize * 0.5f - 1.5f;
  for (int y = 0; y < kGlowSize; ++y)
    for (int x = 0; x < kGlowSize; ++x) {
      float r, a;
      Polar(x, y, kGlowSize, &r, &a);
      const float t = r / edge;
      if (t >= 1) continue;
      // Eight rays, long and short by turns, so its turning shows; wide and
      // soft, since the open gate's glow is drawn up to twelve times larger.
      const float spoke = std::pow(std::fabs(std::cos(a * 4)), 6.0f);
      const float longRay = std::cos(a * 4) > 0 ? 1.0f : 0.0f;
      const float ray = spoke * (longRay * std::exp(-t * 1.6f) + (1 - longRay) * std::exp(-t * 3.5f));
      const float core = std::exp(-t * t * 14);
      const float halo = std::exp(-t * 3.2f);
      const float fade = 1 - SmoothStep(0.7f, 1.0f, t);
      const float light = std::min(1.0f, core + (0.6f * halo + 0.55f * ray) * fade);
      Rgb colour = Mix(Rgb{30, 120, 255}, Rgb{110, 230, 255}, std::min(1.0f, halo * 1.2f + ray * 0.5f));
      colour = Mix(colour, Rgb{255, 255, 255}, core);
      picture.colour.At(x, y) = ToWord(colour);
      picture.alpha.At(x, y) = ToByte(255 * light * fade);
    }
  return picture;
}

AlphaPicture PaintGate() {
  AlphaPicture picture(kGateSize, kGateSize);
  const GradientNoise noise(0x6A7E);
  const float outer = kGateSize * 0.5f - 2;  // the ring's outer edge
  const float bandOuter = outer - 8, bandInner = outer - 30;
  const int segments = 9;
  for (int y = 0; y < kGateSize; ++y)
    for (int x = 0; x < kGateSize; ++x) {
      float r, a;
      Polar(x, y, kGateSize, &r, &a);
      if (r >= outer) continue;
      Rgb c;
      float alpha = 0;
      const float turn = (a + kPi) / (2 * kPi);  // 0..1 round the ring
      if (r >= bandInner && r <= bandOuter) {
        // The ring's body: dark metal with a raised middle, split into
        // segments, each with a lamp.
        const float across = (r - bandInner) / (bandOuter - bandInner);
        const float bevel = std::sin(across * kPi);
        const float lightSide = 0.5f + 0.5f * std::cos(a + 2.3f);
        c = Mix(Rgb{36, 40, 70}, Rgb{140, 150, 190}, bevel * (0.4f + 0.6f * lightSide));
        const float seg = std::fmod(turn * segments, 1.0f);
        const float seam = SmoothStep(0.05f, 0.0f, std::min(seg, 1 - seg) * (r * 2 * kPi / segments) / 20);
        c = c * (1 - 0.7f * seam);
        const float lampDx = (seg - 0.5f) * r * 2 * kPi / segments, lampDy = (across - 0.5f) * (bandOuter - bandInner);
        const float lamp = std::exp(-(lampDx * lampDx + lampDy * lampDy) / 14);
        c = Mix(c, Rgb{255, 170, 60}, lamp);
        // The event surface's light spills onto the metal's inner edge, so the
        // edge is a gradient rather than a step when the ring is drawn large.
        c = Mix(c, Rgb{150, 210, 255}, std::exp(-(r - bandInner) / 2.5f) * 0.8f);
        alpha = 1;
        // A pixel of soft edge on both sides.
        alpha *= std::min(1.0f, std::min(r - bandInner, bandOuter - r) + 0.5f);
      }
      if (r > bandOuter) {
        // A soft blue glow round the outside, taking over from the metal's
        // edge within a pixel.
        const float t = (r - bandOuter) / (outer - bandOuter);
        const float glow = 0.8f * (1 - t) * (1 - t);
        const float w = std::clamp(r - bandOuter - 0.5f, 0.0f, 1.0f);
        c = Mix(c, Rgb{60, 110, 255}, w);
        alpha = alpha * (1 - w) + glow * w;
      }
      if (r < bandInner) {
        // Inside: a bright rim of the event surface, then a slow spiral of
        // blue and violet light that thins towards the middle.
        const float rim = std::exp(-(bandInner - r) / 6);
        const float spiral =
            0.5f + 0.5f * std::sin(a * 3 + r * 0.09f + 2 * (noise.Fractal(x / 40.0f, y / 40.0f, 3) - 0.5f) * kPi);
        const float depth = r / bandInner;
        const Rgb swirl = Mix(Rgb{30, 20, 140}, Rgb{120, 90, 255}, spiral * depth);
        c = Mix(swirl, Rgb{190, 240, 255}, rim);
        alpha = std::min(1.0f, rim + (0.25f + 0.35f * spiral) * (0.35f + 0.65f * depth));
        // The inner rim meets the metal without a gap.
        alpha = std::max(alpha, std::min(1.0f, r - bandInner + 1.5f));
      }
      picture.colour.At(x, y) = ToWord(c);
      picture.alpha.At(x, y) = ToByte(255 * std::clamp(alpha, 0.0f, 1.0f));
    }
  return picture;
}
