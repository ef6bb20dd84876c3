// The five pictures of the intro: the title, the star colours, the reveal
// order of the fade-in, the scrolling hint strip and the fade-in background.
// Nothing here is random in the game's sense: the noise is a fixed hash of the
// pixel position, so the pack comes out the same every time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "pack/pack_parts.h"
#include "paint/paint_kit.h"
#include "paint/text_render.h"
#include "scenes/intro/intro_files.h"

using paint::Canvas;
using paint::FractalNoise;
using paint::FromWord;
using paint::Grain;
using paint::GreyCanvas;
using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;
using paint::ToWord;

namespace {

constexpr int kWidth = kIntroFiles[kIntroTitle].width;
constexpr int kHeight = kIntroFiles[kIntroTitle].height;
constexpr int kStripWidth = kIntroFiles[kIntroScrollStrip].width;
constexpr int kStripHeight = kIntroFiles[kIntroScrollStrip].height;
// Where the title's letters sit; the reveal and the background glow centre on it.
constexpr int kTitleCentreY = 250;

// A coverage map the size of the screen, 0..1 per pixel.
struct Field {
  int width = 0, height = 0;
  std::vector<float> v;
  Field(int w, int h) : width(w), height(h), v(static_cast<size_t>(w) * h, 0.0f) {}
  float& At(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
  float Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return v[static_cast<size_t>(y) * width + x];
  }
};

void Stamp(const TextBitmap& text, int left, int top, Field* field) {
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x) {
      int fx = left + x, fy = top + y;
      if (fx < 0 || fy < 0 || fx >= field->width || fy >= field->height) continue;
      float c = text.coverage[static_cast<size_t>(y) * text.width + x] / 255.0f;
      field->At(fx, fy) = std::max(field->At(fx, fy), c);
    }
}

// Three box passes approximate a gaussian of about the given radius.
Field Blur(const Field& in, int radius) {
  Field a = in, b(in.width, in.height);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < a.height; ++y) {
      float sum = 0;
      for (int x = -radius; x <= radius; ++x) sum += a.Get(x, y);
      for (int x = 0; x < a.width; ++x) {
        b.At(x, y) = sum / (2 * radius + 1);
        sum += a.Get(x + radius + 1, y) - a.Get(x - radius, y);
      }
    }
    for (int x = 0; x < a.width; ++x) {
      float sum = 0;
      for (int y = -radius; y <= radius; ++y) sum += b.Get(x, y);
      for (int y = 0; y < a.height; ++y) {
        a.At(x, y) = sum / (2 * radius + 1);
        sum += b.Get(x, y + radius + 1) - b.Get(x, y - radius);
      }
    }
  }
  return a;
}

// The largest size at which the line fits the width.
bool RenderToWidth(const std::string& text, int maxWidth, int startHeight, FontFace face, TextBitmap* out) {
  for (int size = startHeight; size > 8; size -= 2) {
    if (!RenderText(text, size, face, out)) return false;
    if (out->width <= maxWidth) return true;
  }
  return false;
}

// The first and last rows with ink; false for an empty bitmap.
bool InkRows(const TextBitmap& text, int* first, int* last) {
  *first = text.height;
  *last = -1;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x)
      if (text.coverage[static_cast<size_t>(y) * text.width + x] > 0) {
        *first = std::min(*first, y);
        *last = std::max(*last, y);
      }
  return *last >= *first;
}

bool Save(const std::string& packDir, IntroFileIndex file, const Canvas& picture) {
  return paint::SaveColourPicture(packDir, kIntroFiles[file], picture);
}

// The title: MEZRIN in heavy letters with a sunset gradient, a bevelled edge,
// a dark rim and a blue glow, and the makers' line below; everything else
// pure black so the trails show around it.
bool BuildTitle(const std::string& packDir) {
  TextBitmap title, credit;
  if (!RenderToWidth("MEZRIN", 700, 220, FontFace::kSansBold, &title)) return false;
  if (!RenderText("by Brel / Kavuna", 26, FontFace::kSans, &credit)) return false;

  // Centre the letters' inked box, not the bitmap, on the title line.
  int inkTop = 0, inkBottom = 0;
  if (!InkRows(title, &inkTop, &inkBottom)) return false;
  const int capHeight = inkBottom - inkTop + 1;
  const int capTop = kTitleCentreY - capHeight / 2;
  Field letters(kWidth, kHeight);
  Stamp(title, (kWidth - title.width) / 2, capTop - inkTop, &letters);
  const int baseline = capTop + capHeight;

  Field creditField(kWidth, kHeight);
  const int creditTop = baseline + 30;
  Stamp(credit, (kWidth - credit.width) / 2, creditTop, &creditField);

  Field rim = Blur(letters, 2);
  Field glow = Blur(letters, 12);
  Field wideGlow = Blur(letters, 30);

  const Rgb top{255, 246, 200}, upper{255, 196, 64}, lower{236, 84, 40}, bottom{196, 40, 120};
  const Rgb rimColour{16, 18, 64}, glowColour{40, 120, 255}, haze{130, 60, 220};
  Canvas picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float t = std::clamp(static_cast<float>(y - capTop) / capHeight, 0.0f, 1.0f);
      Rgb fill = t < 0.45f   ? Mix(top, upper, t / 0.45f)
                 : t < 0.55f ? Mix(upper, lower, (t - 0.45f) / 0.1f)
                             : Mix(lower, bottom, (t - 0.55f) / 0.45f);
      // Light from above: brighter where the letter's top edge is, darker below.
      float bevel = letters.Get(x, y + 2) - letters.Get(x, y - 2);
      fill = fill + Rgb{255, 255, 255} * (std::max(bevel, 0.0f) * 0.35f);
      fill = fill * (1.0f - std::max(-bevel, 0.0f) * 0.45f);

      float cover = letters.Get(x, y);
      float ring = std::clamp(rim.Get(x, y) * 3.0f, 0.0f, 1.0f);
      float halo = glow.Get(x, y) * 0.9f + wideGlow.Get(x, y) * 0.5f;
      Rgb outside = glowColour * (std::min(halo, 1.0f) * 0.75f) + haze * (wideGlow.Get(x, y) * 0.35f);
      Rgb c = Mix(outside, rimColour, ring);
      c = Mix(c, fill, cover);

      float creditCover = creditField.Get(x, y);
      c = Mix(c, Rgb{200, 214, 255}, creditCover);
      // Faint halo pixels become black: only a clear glow hides the trails.
      if (cover == 0 && ring < 0.02f && creditCover == 0 && halo < 0.07f) c = Rgb{};
      picture.At(x, y) = ToWord(c);
    }

  // Two thin rules either side of the makers' line.
  const int ruleY = creditTop + credit.height / 2 + 1;
  const int gap = credit.width / 2 + 18;
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 150; ++k) {
      int x = kWidth / 2 + side * (gap + k);
      float fade = 1.0f - k / 150.0f;
      picture.At(x, ruleY) = ToWord(Rgb{120, 150, 255} * fade);
    }
  return Save(packDir, kIntroTitle, picture);
}

// The fade-in background: a night sky over a glowing horizon and a
// perspective grid. Before it shows, the trail pass rotates every channel to
// the next one and darkens it; the colours are stored turned back by one step
// so that it appears as painted.
bool BuildStartPicture(const std::string& packDir) {
  const Rgb zenith{4, 6, 24}, sky{26, 14, 62}, horizon{150, 44, 120};
  const int horizonY = 430;
  Canvas picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb c;
      if (y < horizonY) {
        float t = static_cast<float>(y) / horizonY;
        c = t < 0.7f ? Mix(zenith, sky, t / 0.7f) : Mix(sky, horizon, (t - 0.7f) / 0.3f);
        float cloud = FractalNoise(x / 160.0f, y / 70.0f, 4, 11);
        c = c + Rgb{60, 30, 110} * (SmoothStep(0.5f, 0.8f, cloud) * 0.6f);
        // A few fixed stars in the upper sky.
        float speck = Grain(x, y, 97);
        if (speck > 0.9992f) c = c + Rgb{200, 210, 255} * ((speck - 0.9992f) / 0.0008f);
      } else {
        float depth = static_cast<float>(y - horizonY) / (kHeight - horizonY);  // 0 at the horizon
        c = Mix(Rgb{40, 8, 50}, Rgb{6, 2, 16}, depth);
        // Grid lines: rows spaced by perspective, columns converging on the vanishing point.
        float z = 1.0f / (depth + 0.04f);
        float rowLine = std::fabs(std::fmod(z * 2.0f, 1.0f) - 0.5f);
        float u = (x - kWidth / 2) / (depth + 0.04f) / 260.0f;
        float colLine = std::fabs(std::fmod(std::fabs(u), 1.0f) - 0.5f);
        float line = std::max(SmoothStep(0.44f, 0.5f, rowLine), SmoothStep(0.46f, 0.5f, colLine));
        c = c + Rgb{255, 60, 200} * (line * (0.25f + 0.75f * depth));
      }
      // The glow behind the title and the bright seam of the horizon.
      float dx = (x - kWidth / 2) / 420.0f, dy = (y - kTitleCentreY) / 220.0f;
      c = c + Rgb{40, 70, 170} * std::exp(-(dx * dx + dy * dy) * 2.5f);
      float seam = std::exp(-std::fabs(static_cast<float>(y - horizonY)) / 6.0f);
      c = c + Rgb{255, 120, 200} * (seam * 0.8f);
      // Shown as R' = B, G' = R, B' = G at 234/256: store the inverse turn.
      const float undo = 256.0f / 234.0f;
      picture.At(x, y) = ToWord(Rgb{c.g * undo, c.b * undo, c.r * undo});
    }
  return Save(packDir, kIntroStartPicture, picture);
}

// Per pixel, the colour-table rows a star is drawn with: the brightening rows
// 128..255, warm on one side of the screen and cold on the other, brighter
// away from the centre where the stars fly fastest.
bool BuildStarColours(const std::string& packDir) {
  Canvas picture(kWidth, kHeight);
  const float maxRadius = std::hypot(400.0f, 300.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float dx = x - 400.0f, dy = y - 300.0f;
      float angle = std::atan2(dy, dx);
      float radius = std::hypot(dx, dy) / maxRadius;
      float bright = 0.45f + 0.55f * SmoothStep(0.0f, 0.8f, radius);
      Rgb hue{0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::cos(angle - 2.1f),
              0.5f + 0.5f * std::cos(angle + 2.1f)};
      // Keep every channel well lit so each star reads as a bright point with a tint.
      Rgb rows = Mix(Rgb{1, 1, 1}, hue, 0.8f) * bright;
      picture.At(x, y) = ToWord(Rgb{128 + rows.r * 127, 128 + rows.g * 127, 128 + rows.b * 127});
    }
  return Save(packDir, kIntroStarColours, picture);
}

// The reveal order: a wide oval opening from the title, then two spiral arms
// sweeping out to the corners, frayed by noise; ranked so that the same share
// of the screen appears every millisecond of the fade-in.
bool BuildRevealMask(const std::string& packDir) {
  std::vector<float> order(static_cast<size_t>(kWidth) * kHeight);
  const float maxRadius = std::hypot(400.0f / 480.0f, 350.0f / 190.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float dx = x - 400.0f, dy = y - kTitleCentreY;
      // Measured in the title's own proportions, so its letters come through together.
      float radius = std::hypot(dx / 480.0f, dy / 190.0f) / maxRadius;
      float sweep = (std::atan2(dx, -dy) / (2 * std::numbers::pi_v<float>)) + 0.5f;  // 0..1 clockwise
      float arm = std::fmod(sweep * 2.0f + radius * 1.6f, 1.0f) * SmoothStep(0.3f, 0.6f, radius);
      float noise = FractalNoise(x / 40.0f, y / 40.0f, 4, 5) - 0.5f;
      order[static_cast<size_t>(y) * kWidth + x] = radius * 0.75f + arm * 0.25f + noise * 0.12f;
    }
  std::vector<size_t> rank(order.size());
  for (size_t i = 0; i < rank.size(); ++i) rank[i] = i;
  std::stable_sort(rank.begin(), rank.end(), [&](size_t a, size_t b) { return order[a] < order[b]; });
  GreyCanvas mask(kWidth, kHeight);
  for (size_t k = 0; k < rank.size(); ++k) mask.bytes[rank[k]] = static_cast<uint8_t>(k * 256 / rank.size());
  return paint::SaveGreyPicture(packDir, kIntroFiles[kIntroRevealMask], mask);
}

// The hint strip: what to do, in a dark bar, spread evenly over one turn of
// 1802 pixels so that its end joins its start.
bool BuildScrollStrip(const std::string& packDir) {
  struct Line {
    const char* text;
    Rgb colour;
  };
  const Line lines[] = {
      {"PRESS ANY KEY TO START", {255, 238, 190}},
      {"OR STEP INTO THE AREA AND MOVE TO STEER", {170, 228, 255}},
      {"MEZRIN  -  BY BREL / KAVUNA", {255, 176, 228}},
  };
  std::vector<TextBitmap> texts(std::size(lines));
  int used = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!RenderText(lines[i].text, 18, FontFace::kSansBold, &texts[i])) return false;
    used += texts[i].width;
  }
  const int gap = (kStripWidth - used) / static_cast<int>(texts.size());
  if (gap < 40) {
    std::fprintf(stderr, "mezrin-data: the scroll texts do not fit the strip\n");
    return false;
  }

  Canvas picture(kStripWidth, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    Rgb bar = Mix(Rgb{14, 16, 46}, Rgb{3, 3, 12}, y / (kStripHeight - 1.0f));
    if (y == 0) bar = Rgb{70, 80, 170};
    for (int x = 0; x < kStripWidth; ++x) picture.At(x, y) = ToWord(bar);
  }
  int left = gap / 2;
  for (size_t i = 0; i < texts.size(); ++i) {
    const TextBitmap& text = texts[i];
    int inkTop = 0, inkBottom = 0;
    if (!InkRows(text, &inkTop, &inkBottom)) return false;
    // Capitals only: the inked rows are centred in the bar, one row below its top line.
    const int shift = (kStripHeight + 1 - (inkBottom - inkTop + 1)) / 2 - inkTop;
    for (int y = inkTop; y <= inkBottom; ++y)
      for (int x = 0; x < text.width; ++x) {
        float c = text.coverage[static_cast<size_t>(y) * text.width + x] / 255.0f;
        if (c == 0 || y + shift < 1 || y + shift >= kStripHeight) continue;
        uint32_t& word = picture.At(left + x, y + shift);
        word = ToWord(Mix(FromWord(word), lines[i].colour, c));
      }
    // A small diamond halfway to the next line marks the break.
    int mark = left + text.width + gap / 2;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3 + std::abs(dy); dx <= 3 - std::abs(dy); ++dx)
        picture.At((mark + dx + kStripWidth) % kStripWidth, 10 + dy) = ToWord(Rgb{255, 200, 80});
    left += text.width + gap;
  }
  return Save(packDir, kIntroScrollStrip, picture);
}

}  // namespace

bool BuildIntroPictures(const std::string& packDir) {
  return BuildTitle(packDir) && BuildStarColours(packDir) && BuildRevealMask(packDir) && BuildScrollStrip(packDir) &&
         BuildStartPicture(packDir);
}
