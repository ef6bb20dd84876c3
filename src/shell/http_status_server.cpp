#include "shell/http_status_server.h"

#include <httplib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "shell/status_http_answer.h"

namespace {

// A technician's phone or two: a small pool, and connections that do not
// linger, so a stuck client cannot hold the page for everyone else.
constexpr size_t kServerThreads = 3;
constexpr time_t kTimeoutSeconds = 3;
constexpr time_t kKeepAliveSeconds = 1;
constexpr int kServerNice = 10;
// Nothing is ever uploaded to the page.
constexpr size_t kLongestBody = 1024;

std::unique_ptr<httplib::Server> gServer;
std::thread gListening;
std::atomic<bool> gListenEnded{false};

httplib::Server::HandlerResponse Answer(const httplib::Request& request, httplib::Response& response) {
  StatusHttpReply reply = AnswerStatusRequest(request.method, request.path);
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name.c_str(), value);
  response.set_content(std::move(reply.body), reply.contentType.c_str());
  return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

bool StartStatusServer(const StatusPageAddress& where, std::string* error) {
  auto server = std::make_unique<httplib::Server>();
  server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server->set_keep_alive_max_count(20);
  // An idle phone's connection holds the game's exit until it times out.
  server->set_keep_alive_timeout(kKeepAliveSeconds);
  server->set_read_timeout(kTimeoutSeconds, 0);
  server->set_write_timeout(kTimeoutSeconds, 0);
  server->set_payload_max_length(kLongestBody);
  // A small answer goes out at once rather than after the client's delayed acknowledgement.
  server->set_tcp_nodelay(true);
  // Every request is answered here, before the library would look for a
  // route or a folder to serve: nothing of the disk is ever reachable.
  server->set_pre_routing_handler(Answer);
  errno = 0;
  if (!server->bind_to_port(where.address.c_str(), where.port)) {
    const int reason = errno;
    *error = "the status page cannot listen on " + where.address + ":" + std::to_string(where.port) +
             (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : std::string());
    return false;
  }
  gServer = std::move(server);
  gListenEnded = false;
  gListening = std::thread([] {
    // The page waits for the game, never the other way round: this thread
    // and the pool it starts (which inherits it) run at a lower priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kServerNice);
    gServer->listen_after_bind();
    gListenEnded = true;
  });
  return true;
}

void StopStatusServer() {
  if (!gServer) return;
  // A stop before the listener has begun would be lost and leave it listening
  // for ever: a run of a few passes can end that soon.
  for (int i = 0; i < 2000 && !gServer->is_running() && !gListenEnded; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  gServer->stop();
  if (gListening.joinable()) gListening.join();
  gServer.reset();
}
