// Writing images to files: TGA for the data pack and tests, PNG for
// screenshots and for people to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

enum TgaLayout { kTgaTrueColour24 = 24, kTgaTrueColour32 = 32, kTgaGrey8 = 8 };

// Type 2 (24 or 32 bits) from a 32-bit image, type 3 from a one-byte image;
// rows stored bottom row first. true on success.
bool WriteTga(const std::string& path, const Image& image, TgaLayout layout);

// words: width * height 0x00RRGGBB values, top row first. true on success.
bool WritePng(const std::string& path, const uint32_t* words, int width, int height);
// The same PNG in memory, quickly compressed (for the status page's
// screenshot); empty on failure.
std::vector<uint8_t> EncodePng(const uint32_t* words, int width, int height);
// A one-byte image becomes a grey PNG, a 32-bit one a colour PNG.
bool WriteImagePng(const std::string& path, const Image& image);
