#pragma once
// HTTP requests that never hold up a frame. A request is started at once and driven by the world
// once a frame, on the main thread, until it is done; its state is then final. A routine waits for
// one with `co_await WaitForRequest{request}`:
//
//   auto request = WebRequest::Post(url, {{"name", "Ana & Bo"}});
//   co_await WaitForRequest{request};
//   if (request->result() == WebRequest::Result::Success) Use(request->text());
//
// A request runs to its end whether or not anyone still holds it.
// Only http and https are spoken; certificates are verified, redirects (a post stays a post,
// except after a 303) and the time a request may take are bounded, and form bodies are
// percent-encoded here, so no caller writes its own encoding.
#include "engine/core/Routine.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Name/value pairs in the order they are sent.
using WebForm = std::vector<std::pair<std::string, std::string>>;

struct WebRequestOptions {
    float timeoutSeconds = 20;        // the whole request, redirects included
    float connectTimeoutSeconds = 10; // reaching the server
    int maxRedirects = 5;
};

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,         // a response with a status of 200 to 299
        ConnectionError, // no response: no server, refused, timed out, TLS failure, bad address
        ProtocolError,   // a response whose status is outside 200 to 299
    };

    static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {});
    // An application/x-www-form-urlencoded body built from the fields.
    static std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form,
                                            const WebRequestOptions& options = {});

    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // The HTTP status of the last response (0 when none came).
    long responseCode() const { return responseCode_; }
    // The response body as received.
    const std::string& text() const { return body_; }
    // Why the request did not succeed ("" while in progress or on success).
    const std::string& error() const { return error_; }
    // Ends a request in progress as a connection error ("aborted"); harmless once done.
    void Abort();

    // Advances every request in progress without waiting; the world calls it once a frame.
    static void PollAll();
    static std::size_t InProgressCount();
    // The form as the body of a post: names and values percent-encoded, joined by "&" and "=".
    static std::string EncodeForm(const WebForm& form);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

private:
    struct Private {};

public:
    WebRequest(Private, std::string url) : url_(std::move(url)) {}

private:
    friend class WebRequests;
    void Finish(Result result, long status, std::string error);

    std::string url_;
    std::string body_;
    std::string postBody_; // kept alive while the transfer reads it
    std::string error_;
    long responseCode_ = 0;
    Result result_ = Result::InProgress;
    void* handle_ = nullptr; // the transfer while in progress
};

// Resumes the routine in the first frame in which the request is done (an empty request: at once).
struct WaitForRequest : WaitUntil {
    explicit WaitForRequest(std::shared_ptr<WebRequest> request)
        : WaitUntil([request = std::move(request)] { return !request || request->isDone(); }) {}
};

} // namespace Engine
