// The status page's HTTP server: its own threads beside the game, answering
// through AnswerStatusRequest from the snapshot the main loop publishes, so
// that no request ever waits on the loop or the loop on a request.
#pragma once

#include <string>

#include "shell/status_page_settings.h"

// Listens on the address alone; false with a one-line reason when it cannot.
bool StartStatusServer(const StatusPageAddress& where, std::string* error);
// Stops listening and waits for its threads; nothing when none started.
void StopStatusServer();
