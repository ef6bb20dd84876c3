// The parts of the default data pack. Each part writes its files below the
// pack directory (creating sub-directories as needed) and answers false, with
// a message on standard error, when it could not.
#pragma once

#include <string>

bool BuildSharedFiles(const std::string& packDir);           // coltab.dat, text.tga
bool BuildSounds(const std::string& packDir);                // sfx/intro, sfx/l1, sfx/l2
bool BuildIntroPictures(const std::string& packDir);         // intro/*.tga
bool BuildLevel1ScreenPictures(const std::string& packDir);  // level1/screen1..5.tga, screen_noise.tga
bool BuildLevel2Pictures(const std::string& packDir);        // level2/*.tga
bool BuildLevel1Pictures(const std::string& packDir);        // level1/*.tga but the screens
