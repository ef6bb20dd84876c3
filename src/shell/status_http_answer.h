// What the status page's server answers, whatever carries the request: the
// page, its figures and the screenshot to GET (and HEAD), 404 to any other
// path and 405 to any other method. Nothing here reads a file: the page is
// built in, the figures and the frame come from the main loop's snapshot.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct StatusHttpReply {
  int status = 404;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// path: the request's path without its query, as sent.
StatusHttpReply AnswerStatusRequest(const std::string& method, const std::string& path);

// The page itself: one file, no outside assets, so it works on a gallery's
// network without the internet.
const char* StatusPageHtml();
