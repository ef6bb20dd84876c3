/*
 * Runs the part builders in a fixed order; the first that fails stops the rest.
 */
#include "pack/pack_build.h"

#include "pack/pack_parts.h"

bool BuildPack(const std::string& packDir) {
  return BuildSharedFiles(packDir) && BuildIntroPictures(packDir) && BuildLevel1Pictures(packDir) &&
         BuildLevel1ScreenPictures(packDir) && BuildLevel2Pictures(packDir) && BuildSounds(packDir);
}
