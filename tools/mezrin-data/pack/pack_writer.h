// Where the pack's parts put their files.
#pragma once

#include <string>

#include "core/data_files.h"
#include "core/image.h"

// packDir + "/" + relative, after creating the directories on the way;
// empty (with a message on standard error) when they cannot be created.
std::string PreparePackFile(const std::string& packDir, const std::string& relative);

// Writes a picture where its scene's description puts it, as the TGA kind the
// description names, after checking that the picture has the described pixel
// kind and size. false, with a message on standard error, otherwise.
bool WritePackPicture(const std::string& packDir, const DataFile& file, const Image& image);
