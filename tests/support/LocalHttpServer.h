#pragma once
// A real HTTP server on the loopback address and an ephemeral port, run on its own thread for the
// length of a test. It records every request it gets (the raw form body included, so the order
// of form fields can be checked) and answers through handlers the test installs.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

using FormFields = std::vector<std::pair<std::string, std::string>>;
// Decodes an application/x-www-form-urlencoded body, keeping the order of its fields.
FormFields DecodeForm(const std::string& body);

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    FormFields fields;                              // DecodeForm(body)
    std::multimap<std::string, std::string> params; // as the server's own parser read them
};

class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string Url() const;
    int Port() const { return port_; }
    // Answers GET and POST on `path` (the default for every path: 200 with body "ok").
    void On(const std::string& path, Handler handler);
    // Answers `path` with a fixed status and body.
    void Reply(const std::string& path, int status, const std::string& body);
    // Never answers `path`: the handler holds the connection until the server stops.
    void Hang(const std::string& path);
    std::vector<ReceivedRequest> Requests() const;

private:
    void Record(const httplib::Request& request);
    void Dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::vector<ReceivedRequest> requests_;
    std::map<std::string, Handler> handlers_;
};

} // namespace TestSupport
