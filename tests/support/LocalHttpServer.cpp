/*
 * Runs an HTTP server on its own thread, where each request is first recorded and then answered by
 * the handler installed for its exact path, or by a default reply. The test thread installs
 * handlers and reads the records while the server thread works, so mutex_ guards the handlers, the
 * records and the stopping flag. The constructor returns only once the server is listening, and
 * the destructor wakes held requests before it joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <chrono>
#include <stdexcept>

namespace TestSupport {
namespace {

// Gives the value of a hex digit in either case ('b' is 98 - 97 + 10 = 11), or -1 for other
// characters, which Decode uses as its validity test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "%2B" becomes 2 * 16 + 11 = 43, a plus sign, while a bare plus becomes a
// space. A cut-off or malformed escape such as "%4" or "%zz" is kept as it stands.
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// Splits before decoding, so an encoded "%26" or "%3D" stays part of its field. "a=1&b" gives a
// with "1" and b with "", and a trailing "&" adds nothing.
FormFields DecodeForm(const std::string& body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        // Only the first "=" separates, so "a=b=c" is the field a with the value "b=c".
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos)
            fields.emplace_back(Decode(pair), "");
        else
            fields.emplace_back(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

LocalHttpServer::LocalHttpServer() {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        // Recording comes first, so a request that Hang holds is already visible in Requests().
        Record(request);
        Dispatch(request, response);
    };
    // One request a connection: the client's pooled connection must not hold the server's
    // worker (and so the test's end) for the keep-alive time.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is listening.
    while (!server_.is_running())
        std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Setting the flag under the lock keeps Hang's wait from testing it just before the change
        // and then missing the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Held handlers must be woken before the join, or the thread would wait for their time limit
    // to run out.
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::On(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void LocalHttpServer::Reply(const std::string& path, int status, const std::string& body) {
    On(path, [status, body](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "text/plain");
    });
}

void LocalHttpServer::Hang(const std::string& path) {
    On(path, [this](const httplib::Request&, httplib::Response& response) {
        // The wait gives up mutex_ while it sleeps, so the test can still call On and Requests.
        std::unique_lock lock(mutex_);
        // Bounded, so that a test that forgets to end cannot hang its process for good.
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
        response.status = 200;
    });
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::Record(const httplib::Request& request) {
    ReceivedRequest received{request.method,
                             request.path,
                             request.get_header_value("Content-Type"),
                             request.body,
                             DecodeForm(request.body),
                             {request.params.begin(), request.params.end()}};
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(received));
}

void LocalHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    // The handler is copied out and called without the lock. Hang's handler locks mutex_ itself,
    // which would deadlock if it were still held here.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(request.path);
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) {
        handler(request, response);
    } else {
        response.status = 200;
        response.set_content("ok", "text/plain");
    }
}

} // namespace TestSupport
