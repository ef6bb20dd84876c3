// TEMPORARY: stands in for the intro pictures until their generator lands in
// intro_pictures.cpp; delete this file in the same commit that adds that one.
#include "pack_parts.h"

bool BuildIntroPictures(const std::string&) { return true; }
