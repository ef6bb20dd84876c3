// The build puts this in front of every file of a portable library. Those
// libraries must build and run without a window, an audio device or a
// network: a header of SDL or of the sockets API pulled into one of them
// stops the compile here ("attempt to use poisoned"), whichever way it came in.
// Every SDL header declares SDL_bool; every socket header declares sockaddr.
#pragma once
#pragma GCC poison SDL_bool sockaddr
