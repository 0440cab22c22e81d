#include "engine/web/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/World.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Engine {
namespace {

// A body larger than this is refused rather than held in memory.
constexpr std::size_t kMaxBodyBytes = 8u << 20;
constexpr const char* kProtocols = "http,https";

long Milliseconds(float seconds, float fallback) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
    return static_cast<long>(std::ceil(std::min(seconds, 3600.0f) * 1000.0f));
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    if (body->size() + bytes > kMaxBodyBytes) return 0; // ends the transfer with a write error
    body->append(data, bytes);
    return bytes;
}

// libcurl, opened at the first request (most runs make none: no back-end is configured).
struct CurlLibrary {
#define SHOOTER_CURL_FUNCTIONS(X)                                                                            \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_strerror)                                                                                    \
    X(curl_global_init)                                                                                      \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_remove_handle)

#define SHOOTER_DECLARE(f) decltype(&::f) f = nullptr;
    SHOOTER_CURL_FUNCTIONS(SHOOTER_DECLARE)
#undef SHOOTER_DECLARE
    bool loaded = false;
};

const CurlLibrary& Curl() {
    // Never destroyed: the last transfers are let go at exit, after other statics have gone.
    static const CurlLibrary* const curl = [] {
        auto* c = new CurlLibrary;
        static SharedLibrary& library =
            *new SharedLibrary({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        bool found = library.IsOpen();
#define SHOOTER_FIND(f) found = found && library.Find(c->f, #f);
        SHOOTER_CURL_FUNCTIONS(SHOOTER_FIND)
#undef SHOOTER_FIND
        c->loaded = found;
        if (!found) Log::Error("Web requests: the HTTP library cannot be loaded: " + library.Error());
        return c;
    }();
    return *curl;
}

// What a transfer needs beside the request, kept by the easy handle.
struct Transfer {
    WebRequest* request;
    char errorText[CURL_ERROR_SIZE] = {};
};

} // namespace

// The one multi handle of the process and the requests it drives. Main thread only.
class WebRequests {
public:
    static WebRequests& Get() {
        static WebRequests registry;
        return registry;
    }
    static WebRequests* IfStarted() { return started_ ? &Get() : nullptr; }

    WebRequests() {
        static std::once_flag once;
        if (!Curl().loaded) return; // every request then fails at its start
        std::call_once(once, [] { Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = Curl().curl_multi_init();
        started_ = true;
    }
    ~WebRequests() {
        started_ = false;
        for (auto& request : requests_)
            Release(*request);
        requests_.clear();
        if (multi_) Curl().curl_multi_cleanup(multi_);
    }

    void Start(const std::shared_ptr<WebRequest>& request, const WebRequestOptions& options, bool post) {
        CURL* easy = multi_ ? Curl().curl_easy_init() : nullptr;
        if (!easy) {
            request->Finish(WebRequest::Result::ConnectionError, 0, "the HTTP client could not start");
            return;
        }
        auto* transfer = new Transfer{request.get()};
        Curl().curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
        Curl().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        Curl().curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
        Curl().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
        Curl().curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        Curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A form moved to a new address (http to https, a new host) is posted there again: left
        // to the old browser habit, a 301 or 302 would arrive as a bare GET, and its answer would be
        // taken for the answer to the form. A 303 asks for a GET and gets one.
        Curl().curl_easy_setopt(easy, CURLOPT_POSTREDIR,
                                static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
        Curl().curl_easy_setopt(easy, CURLOPT_MAXREDIRS,
                                static_cast<long>(std::clamp(options.maxRedirects, 0, 20)));
        Curl().curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds, 20));
        Curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                Milliseconds(options.connectTimeoutSeconds, 10));
        Curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        Curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L); // timeouts must not raise signals in a game
        Curl().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
        Curl().curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->body_);
        if (post) {
            // Sets the form content type; the body is sent as it is, its size given.
            Curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(request->postBody_.size()));
            Curl().curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.c_str());
        }
        if (Curl().curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            delete transfer;
            Curl().curl_easy_cleanup(easy);
            request->Finish(WebRequest::Result::ConnectionError, 0, "the HTTP client could not start");
            return;
        }
        request->handle_ = easy;
        requests_.push_back(request);
    }

    void Poll() {
        // A request whose handle was let go is still carried through: a post whose answer nobody
        // reads (a score report) must reach the server all the same.
        if (requests_.empty()) return;
        int running = 0;
        Curl().curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = Curl().curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            Transfer* transfer = nullptr;
            Curl().curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            WebRequest& request = *transfer->request;
            long status = 0;
            Curl().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            const CURLcode code = message->data.result;
            std::string error;
            auto result = WebRequest::Result::Success;
            if (code != CURLE_OK) {
                result = WebRequest::Result::ConnectionError;
                error = transfer->errorText[0] ? transfer->errorText : Curl().curl_easy_strerror(code);
            } else if (status < 200 || status > 299) {
                result = WebRequest::Result::ProtocolError;
                error = "HTTP status " + std::to_string(status);
            }
            Release(request);
            request.Finish(result, status, std::move(error));
        }
        Sweep();
    }

    void Abort(WebRequest& request) {
        if (!request.handle_) return;
        Release(request);
        request.Finish(WebRequest::Result::ConnectionError, 0, "aborted");
    }

    // At the end of the process, or from a request being destroyed with its transfer.
    void Release(WebRequest& request) {
        auto* easy = static_cast<CURL*>(request.handle_);
        if (!easy) return;
        request.handle_ = nullptr;
        Transfer* transfer = nullptr;
        Curl().curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        Curl().curl_multi_remove_handle(multi_, easy);
        Curl().curl_easy_cleanup(easy);
        delete transfer;
    }

    std::size_t Count() const { return requests_.size(); }

private:
    // Forgets the requests that are done; one that is let go here may be freed here.
    void Sweep() {
        auto done = std::stable_partition(requests_.begin(), requests_.end(),
                                          [](const auto& r) { return !r->isDone(); });
        std::vector<std::shared_ptr<WebRequest>> finished(std::make_move_iterator(done),
                                                          std::make_move_iterator(requests_.end()));
        requests_.erase(done, requests_.end());
    }

    static inline bool started_ = false;
    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<WebRequest>> requests_;
};

namespace {
// The frame polls the requests once a request has started in its world.
void PollEveryFrame() {
    if (auto* world = World::Current()) world->AddPump(&WebRequest::PollAll);
}
} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    PollEveryFrame();
    auto request = std::make_shared<WebRequest>(Private{}, url);
    WebRequests::Get().Start(request, options, false);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebForm& form,
                                             const WebRequestOptions& options) {
    PollEveryFrame();
    auto request = std::make_shared<WebRequest>(Private{}, url);
    request->postBody_ = EncodeForm(form);
    WebRequests::Get().Start(request, options, true);
    return request;
}

WebRequest::~WebRequest() {
    if (handle_)
        if (auto* registry = WebRequests::IfStarted()) registry->Release(*this);
}

void WebRequest::Abort() {
    if (auto* registry = WebRequests::IfStarted()) registry->Abort(*this);
}

void WebRequest::Finish(Result result, long status, std::string error) {
    result_ = result;
    responseCode_ = status;
    error_ = std::move(error);
}

void WebRequest::PollAll() {
    auto* registry = WebRequests::IfStarted();
    if (!registry) return;
    try {
        registry->Poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("Web requests: ") + e.what());
    }
}

std::size_t WebRequest::InProgressCount() {
    auto* registry = WebRequests::IfStarted();
    return registry ? registry->Count() : 0;
}

std::string WebRequest::EncodeForm(const WebForm& form) {
    // Percent-encoding of everything but the unreserved characters, as the HTTP library's
    // escape does; done here, so that building a form loads no HTTP library.
    auto escape = [](const std::string& text) {
        static const char* const kHex = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                    (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
            if (unreserved) {
                out += ch;
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        body += escape(name);
        body += '=';
        body += escape(value);
    }
    return body;
}

} // namespace Engine
