/*
 * Runs WebRequest against servers on the local machine and checks what a caller sees: result,
 * status code, body and error text. A request is started by Get or Post and moves on as it is
 * polled, either by Finish calling PollAll or by running world frames. The test server records
 * what reached it, so the sending side is checked as well. Requests in progress are counted for
 * the whole process, which is why tests that read the count rely on earlier ones having finished
 * theirs.
 */
#include "engine/web/WebRequest.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using Engine::WebRequest;
using Engine::WebRequestOptions;
using Result = Engine::WebRequest::Result;

namespace {

// Drives the requests as the frame loop does, until this one is done. The wall-clock bound only
// keeps a broken build from hanging; every request here ends long before it by its own timeout.
void Finish(const std::shared_ptr<WebRequest>& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Leaving by the wall clock raises no failure here; the caller's check of the result has to
    // catch it.
    while (!request->isDone() && std::chrono::steady_clock::now() < giveUp) {
        WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Half a second for connecting and for the whole request, well under the ten seconds the waiting
// loops allow.
WebRequestOptions Short() {
    WebRequestOptions options;
    options.timeoutSeconds = 0.5f;
    options.connectTimeoutSeconds = 0.5f;
    return options;
}

} // namespace

TEST(WebRequest, GetReturnsTheBodyOfASuccessfulAnswer) {
    TestSupport::LocalHttpServer server;
    server.Reply("/hello", 200, "hi there");
    auto request = WebRequest::Get(server.Url() + "/hello", Short());
    EXPECT_FALSE(request->isDone()); // started, not waited for
    Finish(request);
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hi there");
    EXPECT_EQ(request->error(), "");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST(WebRequest, PostSendsAnEncodedFormWhoseFieldsArriveIntactAndInOrder) {
    TestSupport::LocalHttpServer server;
    // The names and values hold the very characters that structure a form, such as &, =, + and %,
    // besides spaces, text beyond ASCII and an empty value. An encoder that missed one would split
    // or alter a field.
    const Engine::WebForm form = {
        {"plain", "value"},          {"amp", "a&b"},
        {"equals", "x=y"},           {"plus", "1+1"},
        {"spaces", " two  spaces "}, {"accents", "Peña ñandú 日本"},
        {"per%cent", "100%"},        {"empty", ""},
        {"a&name=odd", "v"},
    };
    auto request = WebRequest::Post(server.Url() + "/form", form, Short());
    Finish(request);
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    // Kept in a local variable because the reference taken below points into it.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& received = requests[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    // Compares the whole list including its order, which the lookup by name further down cannot
    // show.
    EXPECT_EQ(received.fields, TestSupport::FormFields(form.begin(), form.end()));
    // The server's own form parser reads the same values.
    for (const auto& [name, value] : form) {
        auto it = received.params.find(name);
        ASSERT_NE(it, received.params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}

TEST(WebRequest, EncodedFormLeavesNoSeparatorUnescaped) {
    // A space becomes %20 and not a plus sign, and a field with an empty value keeps its equals
    // sign.
    EXPECT_EQ(WebRequest::EncodeForm({{"a b", "c&d=e+f"}, {"g", ""}}), "a%20b=c%26d%3De%2Bf&g=");
    EXPECT_EQ(WebRequest::EncodeForm({}), "");
    // The two bytes C3 B1 are one accented letter in UTF-8, and each is escaped on its own.
    EXPECT_EQ(WebRequest::EncodeForm({{"x-y._~Z9", "a\xc3\xb1/?"}}), "x-y._~Z9=a%C3%B1%2F%3F")
        << "unreserved kept, bytes over 127 escaped";
}

// An error status is still a complete answer: the code and the body stay readable, and only the
// result and the error text mark the failure.
TEST(WebRequest, ErrorStatusesAreProtocolErrorsThatKeepTheBody) {
    TestSupport::LocalHttpServer server;
    for (int status : {400, 404, 500, 503}) {
        server.Reply("/status", status, "error page " + std::to_string(status));
        auto request = WebRequest::Get(server.Url() + "/status", Short());
        Finish(request);
        EXPECT_EQ(request->result(), Result::ProtocolError) << status;
        EXPECT_EQ(request->responseCode(), status);
        EXPECT_EQ(request->error(), "HTTP status " + std::to_string(status));
        EXPECT_EQ(request->text(), "error page " + std::to_string(status));
    }
}

TEST(WebRequest, NoServerIsAConnectionError) {
    const TestSupport::RefusingPort closed;
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(closed.Port()) + "/", Short());
    Finish(request);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // Zero stands for no answer at all, which tells this case from an error status sent by a
    // server.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error(), "");
}

TEST(WebRequest, UnusableAddressesFailWithoutAnyTraffic) {
    // Some of these have no scheme or host, while the file and ftp ones are well formed but name a
    // scheme that is not accepted. All end the same way, with an error text.
    for (const char* url : {"", "not a url", "/game/add_player", "file:///etc/passwd", "ftp://127.0.0.1/"}) {
        auto request = WebRequest::Get(url, Short());
        Finish(request);
        EXPECT_EQ(request->result(), Result::ConnectionError) << url;
        EXPECT_NE(request->error(), "") << url;
    }
}

TEST(WebRequest, AServerThatNeverAnswersEndsByTheTimeoutWhileFramesGoOn) {
    TestSupport::LocalHttpServer server;
    server.Hang("/never");
    TestSupport::WorldFixture fixture;
    auto request = WebRequest::Get(server.Url() + "/never", Short());
    // Frames pass while the request waits: none of them blocks on it.
    fixture.Frames(5);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(WebRequest::InProgressCount(), 1u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    long long frames = 0;
    // Nothing calls PollAll here: running frames is enough to move the request on and to notice
    // its timeout.
    while (!request->isDone() && std::chrono::steady_clock::now() < giveUp) {
        fixture.Frames(1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each round sleeps at least a millisecond, so up to about 500 fit into the half second.
    // Eleven leaves room for a slow machine, while a frame that blocked on the request would leave
    // only a few.
    EXPECT_GT(frames, 10); // the half second passed over many frames
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_EQ(WebRequest::InProgressCount(), 0u);
}

TEST(WebRequest, RedirectsAreFollowedUpToTheBound) {
    TestSupport::LocalHttpServer server;
    server.On("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/target"); });
    server.Reply("/target", 200, "arrived");
    server.On("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
    // An http address that leads to a file address: the target's scheme has to be checked at each
    // redirect, not just on the first address.
    server.On("/elsewhere",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });

    auto moved = WebRequest::Get(server.Url() + "/moved", Short());
    Finish(moved);
    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->text(), "arrived");

    auto options = Short();
    options.maxRedirects = 3;
    auto loop = WebRequest::Get(server.Url() + "/loop", options);
    Finish(loop);
    EXPECT_EQ(loop->result(), Result::ConnectionError);
    // Counted by path, because the server has also recorded the requests of the first part of this
    // test.
    std::size_t loops = 0;
    for (const auto& r : server.Requests())
        loops += r.path == "/loop";
    EXPECT_EQ(loops, 4u); // the first request and three redirects

    auto elsewhere = WebRequest::Get(server.Url() + "/elsewhere", Short());
    Finish(elsewhere);
    EXPECT_EQ(elsewhere->result(), Result::ConnectionError);
}

// Many clients turn a POST into a GET after 301 or 302, while 307 and 308 demand that method and
// body be kept. Here all four must deliver the same POST with its form.
TEST(WebRequest, APostMovedPermanentlyOrTemporarilyArrivesAtTheNewAddressWithItsForm) {
    TestSupport::LocalHttpServer server;
    for (int status : {301, 302, 307, 308}) {
        const std::string from = "/old" + std::to_string(status);
        // The status is captured by value, as the handler stays registered after this round of the
        // loop.
        server.On(from, [status](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("/new", status);
        });
        auto request = WebRequest::Post(server.Url() + from, {{"playerID", "a b"}}, Short());
        Finish(request);
        EXPECT_EQ(request->result(), Result::Success) << status;
        // The last request recorded is the one that followed the redirect, so it must show the new
        // path.
        const auto received = server.Requests().back();
        EXPECT_EQ(received.path, "/new") << status;
        EXPECT_EQ(received.method, "POST") << status;
        EXPECT_EQ(received.fields, (TestSupport::FormFields{{"playerID", "a b"}})) << status;
    }
}

TEST(WebRequest, AnUntrustedCertificateIsRefused) {
    TestSupport::TempDir dir;
    const std::string key = dir.File("key.pem"), cert = dir.File("cert.pem");
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + key +
        " -out " + cert + " -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    // The test depends on an openssl command being installed and is skipped, not failed, where
    // that cannot do the job.
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.set_keep_alive_max_count(1);
    server.Get("/",
               [](const httplib::Request&, httplib::Response& r) { r.set_content("secret", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    // Asserted before the thread starts: leaving the test with a thread not yet joined would
    // terminate the program.
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    // The server must be running before stop is called further down, since a stop that comes too
    // early has no effect and the join would then wait for good.
    while (!server.is_running())
        std::this_thread::yield();

    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/", Short());
    Finish(request);
    // Server and thread are wound up before any check, so a failing one cannot leave the thread
    // behind.
    server.stop();
    thread.join();
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // The handler would have sent a body, so an empty text shows that nothing was taken from the
    // refused connection.
    EXPECT_EQ(request->text(), "");
}

TEST(WebRequest, ARequestNobodyHoldsIsStillSentAndThenFreed) {
    TestSupport::LocalHttpServer server;
    // The returned pointer is dropped at once, so the request has to be kept alive from within
    // until it has ended.
    WebRequest::Post(server.Url() + "/report", {{"score", "10"}}, Short());
    EXPECT_EQ(WebRequest::InProgressCount(), 1u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With no handle left to ask, the count is the only sign that the request is over.
    while (WebRequest::InProgressCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
        WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(WebRequest::InProgressCount(), 0u);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "score=10");
}

TEST(WebRequest, AbortEndsARequestInProgress) {
    TestSupport::LocalHttpServer server;
    server.Hang("/never");
    auto request = WebRequest::Get(server.Url() + "/never", Short());
    // One poll gets the request going, so that the abort meets it under way.
    WebRequest::PollAll();
    request->Abort();
    // Read without another poll: Abort sets the result and the error text at once.
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "aborted");
    request->Abort(); // twice is harmless
    WebRequest::PollAll();
    EXPECT_EQ(WebRequest::InProgressCount(), 0u);
}

namespace {
// A component whose routine starts a request and sleeps until the answer is in. The url must be
// set before OnStart runs, because Fetch reads it as soon as it is started.
struct Fetcher : Engine::Component {
    std::string url;
    std::string answer;
    int resumed = 0;
    Engine::Routine Fetch() {
        // Held in the routine's own frame, so the request outlives the suspension and can be read
        // after it.
        auto request = WebRequest::Get(url, Short());
        co_await Engine::WaitForRequest{request};
        // Counted rather than flagged, so that the test can tell a single resumption from a
        // repeated one.
        ++resumed;
        answer = request->text();
    }
    void OnStart() override { StartRoutine(Fetch()); }
};
} // namespace

TEST(WebRequest, ARoutineAwaitsTheAnswer) {
    TestSupport::LocalHttpServer server;
    server.Reply("/value", 200, "42");
    TestSupport::WorldFixture fixture;
    auto& fetcher = fixture.world().CreateObject("Fetcher").AddComponent<Fetcher>();
    // Early enough, since OnStart waits for the first frame below and does not run inside
    // AddComponent.
    fetcher.url = server.Url() + "/value";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fetcher.resumed == 0 && std::chrono::steady_clock::now() < giveUp) {
        fixture.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(fetcher.resumed, 1);
    EXPECT_EQ(fetcher.answer, "42");
}
