/*
 * Runs a BackEndManager in a test world against a local HTTP server and checks both ends: the form
 * fields the server received, and what the manager did with the answer. A request advances only
 * while frames pass, so a test calls the manager, lets Settle or Received step the world, and then
 * looks at the server, the log, the manager's playerID and the id kept in the key-value store. The
 * live id and the stored one are separate state, and many tests here turn on which of them a call
 * reads or writes. The score parsers are tested at the end without a world or a server.
 */
#include "framework/services/BackEndManager.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/services/FacebookManager.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

using Orsel::BackEndManager;
using TestSupport::FormFields;

namespace {

class BackEndTest : public ::testing::Test {
protected:
    // The manager gets its address, game id and timeout before the first frame runs, so no request
    // can start with the defaults.
    void SetUp() override {
        Engine::Application::SetDebugBuild(false);
        manager = &fx.world().CreateObject("BackEnd").AddComponent<BackEndManager>();
        manager->gameID = "game-7";
        manager->serverURL = server.Url();
        // Far below the ten seconds Settle waits, so a request the server holds fails by its own
        // timeout and not because Settle gave up.
        manager->requestTimeoutSeconds = 0.5f;
        fx.Frames(1);
    }
    // The debug switch is static and outlives the fixture; one test turns it on and may leave
    // early through an ASSERT.
    void TearDown() override { Engine::Application::SetDebugBuild(false); }

    // Frames pass until every request of the manager has been answered (or has failed).
    void Settle() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each open request keeps one routine running in the world, so a count of zero means all
        // have ended. On reaching the deadline this returns without a failure, and the
        // expectations after the call have to notice.
        while (fx.world().RoutineCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            fx.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Frames pass until the server has seen `count` requests (a request it holds stays open).
    std::vector<TestSupport::ReceivedRequest> Received(std::size_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.Requests().size() < count && std::chrono::steady_clock::now() < giveUp) {
            fx.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // After the deadline this can hold fewer than `count` requests, so check the size before
        // indexing.
        return server.Requests();
    }
    // ASSERT macros need a function returning void, so a wrong count is only recorded here, and an
    // empty request is returned when none arrived.
    TestSupport::ReceivedRequest Only() {
        const auto requests = server.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? TestSupport::ReceivedRequest{} : requests.back();
    }
    // Keeps apart a key that was never written (no value) and one written as an empty string. A
    // failed first registration leaves the former, a deletion the latter.
    std::optional<std::string> Stored() {
        return Engine::KeyValueStore::FindString(BackEndManager::PlayerIDKey);
    }

    // Declared before the world, so it is destroyed after it: the manager is gone before the
    // server it talks to.
    TestSupport::LocalHttpServer server;
    TestSupport::WorldFixture fx;
    BackEndManager* manager = nullptr;
};

// Accepts the version 4 UUID form in lower case: the third group starts with 4, the fourth with 8,
// 9, a or b. regex_match compares the whole string, so extra characters around the id fail too.
bool IsRandomId(const std::string& id) {
    return std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

} // namespace

TEST_F(BackEndTest, EachEndpointPostsItsFieldsInOrderWithTheDebugFieldLastInDebugBuilds) {
    struct Case {
        const char* path;
        std::function<void(BackEndManager&)> call;
        FormFields fields;
    };
    const std::vector<Case> cases = {
        {"/game/add_game",
         [](BackEndManager& m) { m.AddGame(); },
         {{"gameID", "game-7"}, {"name", "Orsel Strike"}}},
        {"/game/add_score",
         [](BackEndManager& m) { m.AddScore(3, 1250, 2); },
         {{"level", "3"}, {"score", "1250"}, {"stars", "2"}, {"gameID", "game-7"}, {"playerID", "p-1"}}},
        {"/game/add_player",
         [](BackEndManager& m) { m.AddPlayer(); },
         {{"gameID", "game-7"}, {"playerID", "p-1"}}},
        {"/game/delete_player",
         [](BackEndManager& m) { m.DeletePlayer(); },
         {{"gameID", "game-7"}, {"playerID", "p-1"}}},
    };
    for (bool debug : {false, true}) {
        Engine::Application::SetDebugBuild(debug);
        for (const auto& c : cases) {
            // Both copies of the id are reset in each round because the calls change them. Without
            // this, delete_player would send the id answered to add_player, and the debug round
            // would begin with the empty id a deletion leaves.
            Engine::KeyValueStore::SetString(BackEndManager::PlayerIDKey, "p-1");
            manager->playerID = "p-1";
            // The server's list grows over all eight rounds, so the test looks for one more
            // request than before, and the last one is the one just sent.
            const std::size_t before = server.Requests().size();
            c.call(*manager);
            Settle();
            const auto requests = server.Requests();
            ASSERT_EQ(requests.size(), before + 1) << c.path;
            const auto& received = requests.back();
            EXPECT_EQ(received.method, "POST");
            EXPECT_EQ(received.path, c.path);
            EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
            // Fields are compared as an ordered list, so a debug field placed anywhere but last
            // would fail.
            FormFields expected = c.fields;
            if (debug) expected.emplace_back("test", "1");
            EXPECT_EQ(received.fields, expected) << c.path << (debug ? " (debug)" : " (release)");
        }
    }
}

TEST_F(BackEndTest, TheRegisteredIdIsTakenWithoutItsQuotesStoredAndAnnounced) {
    // Quotes are stripped from both ends, however many there are, and kept inside: ""x"y"" becomes
    // x"y. A lone quote leaves an empty id, which is still stored and announced.
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"\"abc123\"", "abc123"}, {"abc123", "abc123"}, {"\"\"x\"y\"\"", "x\"y"}, {"\"", ""}, {"a b", "a b"},
    };
    int announced = 0;
    Engine::Object* sender = nullptr;
    const Orsel::MessageSubscription announcement(BackEndManager::AddPlayerMessageID,
                                                  Orsel::MessageObserver([&](Orsel::Message& m) {
                                                      ++announced;
                                                      sender = m.sender.Get();
                                                  }));
    for (const auto& [body, id] : answers) {
        server.Reply("/game/add_player", 200, body);
        // Counting from zero for each answer shows one announcement per registration; a total
        // could hide a missing one behind a double one.
        announced = 0;
        manager->AddPlayer();
        Settle();
        EXPECT_EQ(manager->playerID, id) << body;
        EXPECT_EQ(Stored(), id) << body;
        EXPECT_EQ(announced, 1) << body;
        EXPECT_EQ(sender, manager);
    }
}

// A server that answers with garbage (a page, random bytes, megabytes) does not get it stored as
// the player's id, sent with every later request and written to the settings file.
TEST_F(BackEndTest, AnAnswerThatCannotBeAnIdIsRefusedWithItsReason) {
    // Filled by a fixed formula, so the bytes are the same on every run. The first one is 0x00,
    // which is not printable either, yet the expected reason is the length: that check comes
    // first.
    std::string random(65536, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Where several bytes are bad, the first is named: the é of "café" is c3 a9 and 0xc3 is
    // reported. The last entry passes its length, or the string would end at the zero byte.
    const std::vector<std::pair<std::string, std::string>> answers = {
        {std::string(129, 'a'), "it is 129 bytes long, more than 128"},
        {random, "it is 65536 bytes long, more than 128"},
        {"\"abc\ndef\"", "it holds the byte 0x0a, which is not printable ASCII"},
        {"caf\xc3\xa9", "it holds the byte 0xc3, which is not printable ASCII"},
        {std::string("a\0b", 3), "it holds the byte 0x00, which is not printable ASCII"},
    };
    // Only the store is set. That playerID also reads "kept" below shows that AddPlayer takes the
    // stored id into the manager before it sends.
    Engine::KeyValueStore::SetString(BackEndManager::PlayerIDKey, "kept");
    int announced = 0;
    const Orsel::MessageSubscription announcement(
        BackEndManager::AddPlayerMessageID, Orsel::MessageObserver([&](Orsel::Message&) { ++announced; }));
    for (const auto& [body, reason] : answers) {
        server.Reply("/game/add_player", 200, body);
        fx.log->Clear();
        manager->AddPlayer();
        Settle();
        EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning,
                                     "BackEndManager: the player id answered by /game/add_player is refused "
                                     "and not stored: " +
                                         reason))
            << reason;
        EXPECT_EQ(Stored(), "kept") << reason;
        EXPECT_EQ(manager->playerID, "kept") << reason;
    }
    EXPECT_EQ(announced, 0);
    // The longest id that is still taken.
    server.Reply("/game/add_player", 200, "\"" + std::string(128, '~') + "\"");
    manager->AddPlayer();
    Settle();
    // The body was 130 bytes with its quotes, so the limit of 128 applies to the id after
    // stripping. '~' is 0x7e, the last printable ASCII character, which tests the upper end of
    // that range as well.
    EXPECT_EQ(Stored(), std::string(128, '~'));
    EXPECT_EQ(announced, 1);
}

TEST_F(BackEndTest, ErrorStatusesAreLoggedLikeNetworkFailuresAndChangeNothing) {
    // The body would pass as an id, being short, printable and in quotes, so it is the status
    // alone that keeps it out.
    for (int status : {404, 500, 503}) {
        server.Reply("/game/add_player", status, "\"<html>error page</html>\"");
        fx.log->Clear();
        manager->AddPlayer();
        // Read before any frame passes: AddPlayer sets the random id at once, and an answer could
        // only replace it later.
        const std::string sent = manager->playerID;
        Settle();
        EXPECT_TRUE(fx.log->Contains("WWW Error: HTTP status " + std::to_string(status))) << status;
        EXPECT_FALSE(Stored().has_value()) << status;
        EXPECT_EQ(manager->playerID, sent); // the random id it sent, not the error page
    }
    server.Reply("/game/delete_player", 500, "");
    // The manager still holds the random id of the last registration. Finding "kept" in playerID
    // afterwards shows that DeletePlayer starts from the stored id, and that a failed deletion
    // clears neither copy.
    Engine::KeyValueStore::SetString(BackEndManager::PlayerIDKey, "kept");
    manager->DeletePlayer();
    Settle();
    EXPECT_EQ(Stored(), "kept");
    EXPECT_EQ(manager->playerID, "kept");
}

TEST_F(BackEndTest, NoServerIsLoggedAndChangesNothing) {
    // Has to live until the request has failed, as it is what holds the port.
    const TestSupport::RefusingPort closed;
    manager->serverURL = "http://127.0.0.1:" + std::to_string(closed.Port());
    manager->AddPlayer();
    Settle();
    const auto warnings = fx.log->Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(warnings[0].rfind("WWW Error: ", 0), 0u) << warnings[0];
    // Without its first letter the word matches in either capitalisation.
    EXPECT_NE(warnings[0].find("onnect"), std::string::npos) << warnings[0];
    EXPECT_FALSE(Stored().has_value());
}

TEST_F(BackEndTest, WithoutAServerAddressEveryRequestFailsWithALogLine) {
    manager->serverURL = "";
    manager->AddPlayer();
    manager->AddScore(1, 1, 1);
    Settle();
    const auto warnings = fx.log->Texts(Engine::LogLevel::Warning);
    // One warning for each of the two calls: a request that cannot be sent is reported on its own,
    // not merged with the other.
    ASSERT_EQ(warnings.size(), 2u);
    for (const auto& line : warnings)
        EXPECT_EQ(line.rfind("WWW Error: ", 0), 0u) << line;
    EXPECT_FALSE(Stored().has_value());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BackEndTest, AServerThatNeverAnswersFailsByTheTimeoutWhileFramesGoOn) {
    server.Hang("/game/add_player");
    manager->AddPlayer();
    fx.Frames(5); // frames pass while the request waits
    // The held request is the one routine in this world. The count of zero after Settle then
    // proves that the timeout ended it, since Settle also returns when it gives up.
    EXPECT_EQ(fx.world().RoutineCount(), 1u);
    Settle();
    EXPECT_EQ(fx.world().RoutineCount(), 0u);
    const auto warnings = fx.log->Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("WWW Error: ", 0), 0u);
    EXPECT_NE(warnings[0].find("timed out"), std::string::npos) << warnings[0];
    EXPECT_FALSE(Stored().has_value());
}

// Unlike AddPlayer, AddScore makes up no random id; it sends playerID as it stands.
TEST_F(BackEndTest, AddScoreBeforeAnyRegistrationSendsAnEmptyPlayerId) {
    manager->AddScore(1, 10, 3);
    Settle();
    const auto received = Only();
    ASSERT_EQ(received.fields.size(), 5u);
    EXPECT_EQ(received.fields[4], (std::pair<std::string, std::string>{"playerID", ""}));
}

TEST_F(BackEndTest, TwoRegistrationsBeforeAnyAnswerSendTwoDifferentRandomIds) {
    // With both answers held back, nothing can be stored between the calls. The second call
    // therefore finds no stored id and draws a new one, although playerID already holds the first.
    server.Hang("/game/add_player");
    manager->AddPlayer();
    const std::string first = manager->playerID;
    manager->AddPlayer();
    const std::string second = manager->playerID;
    EXPECT_TRUE(IsRandomId(first)) << first;
    EXPECT_TRUE(IsRandomId(second)) << second;
    EXPECT_NE(first, second);
    EXPECT_FALSE(Stored().has_value()); // the default is never stored
}

TEST_F(BackEndTest, AfterADeletionTheNextRegistrationSendsAnEmptyId) {
    Engine::KeyValueStore::SetString(BackEndManager::PlayerIDKey, "abc123");
    manager->playerName = "Ana";
    manager->DeletePlayer();
    Settle();
    // Empty but present. That is why the next registration sends the empty id instead of a random
    // one, which is used only when nothing is stored.
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(manager->playerID, "");
    EXPECT_EQ(manager->playerName, "");

    server.Hang("/game/add_player");
    manager->AddPlayer();
    // Two counts the deletion as well: it is requests[0], the held registration requests[1]. In
    // both, fields[1] is the playerID.
    const auto requests = Received(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fields[1].second, "abc123");
    EXPECT_EQ(requests[1].fields[1].second, "");
}

TEST_F(BackEndTest, ValuesWithFormSeparatorsAndNonAsciiTextArriveIntact) {
    // Holds each character with a meaning in form encoding, a literal %20 that must not be decoded
    // to a space, and multi-byte UTF-8.
    const std::string odd = "a&b=c+d e%20 ñandú 日本";
    manager->gameID = odd;
    manager->playerID = odd;
    manager->AddScore(1, 2, 3);
    Settle();
    const auto received = Only();
    EXPECT_EQ(received.fields[3].second, odd);
    EXPECT_EQ(received.fields[4].second, odd);
    EXPECT_EQ(received.params.find("gameID")->second, odd);
    // Sent unescaped, the value would break at '&' and arrive as an extra field "b".
    EXPECT_EQ(received.params.count("b"), 0u); // no field was split off
}

TEST_F(BackEndTest, TheSocialSignInMessagesRegisterThePlayerWithTheSocialId) {
    // The messages carry no data here; the manager takes the id and the name from these statics,
    // so they are set before posting.
    Orsel::FacebookManager::userID = "fb-42";
    Orsel::FacebookManager::userName = "Ana Peña";
    manager->playerID = "p-9";
    Orsel::MessageManager::main().PostNotification(Orsel::FacebookManager::LoginMessageID);
    // The first answer has to arrive before the second message, since its id is expected in the
    // second request.
    Settle();
    Orsel::MessageManager::main().PostNotification(Orsel::FacebookManager::NameMessageID);
    Settle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fields,
              (FormFields{{"gameID", "game-7"}, {"playerID", "p-9"}, {"facebookID", "fb-42"}}));
    EXPECT_EQ(requests[1].fields, (FormFields{{"gameID", "game-7"},
                                              {"playerID", "ok"}, // the first answer's id
                                              {"facebookID", "fb-42"},
                                              {"name", "Ana Peña"}}));
    EXPECT_EQ(manager->playerName, "Ana Peña");
}

TEST_F(BackEndTest, ADisabledManagerStopsListeningToTheSocialMessages) {
    manager->SetEnabled(false);
    Orsel::MessageManager::main().PostNotification(Orsel::FacebookManager::LoginMessageID);
    // Settle would return at once here, as no routine is running, so frames are stepped by hand to
    // give a request the chance to show up.
    fx.Frames(2);
    EXPECT_TRUE(server.Requests().empty());
}

// The parsers are static and need no manager. Each returns a value that tests false on refusal,
// hence the ASSERT before it is dereferenced.
TEST(BackEndScores, ReadsScoreListsAndRefusesAnythingElse) {
    Engine::ScopedLogCapture log;
    const auto scores =
        BackEndManager::ParseScores(R"({"result": [{"l": 1, "s": 900, "x": 3}, {"l": 2, "s": 5, "x": 0}]})");
    ASSERT_TRUE(scores);
    ASSERT_EQ(scores->result.size(), 2u);
    EXPECT_EQ(scores->result[0].l, 1);
    EXPECT_EQ(scores->result[0].s, 900);
    EXPECT_EQ(scores->result[0].x, 3);

    const auto best =
        BackEndManager::ParseBestScores(R"({"result": [{"p": "id", "f": "fb", "n": "Ana", "s": 42}]})");
    ASSERT_TRUE(best);
    ASSERT_EQ(best->result.size(), 1u);
    EXPECT_EQ(best->result[0].n, "Ana");
    EXPECT_EQ(best->result[0].Score(), 42);
    // An empty list is a valid answer, distinct from a refusal.
    EXPECT_TRUE(BackEndManager::ParseScores(R"({"result": []})"));

    // The last entry lacks "x": a missing number is refused, not read as zero. One bad element
    // refuses the whole list.
    for (const char* bad :
         {"", "<html>error</html>", "[]", R"({"result": 3})", R"({"result": [{"l": "one", "s": 1, "x": 1}]})",
          R"({"result": [{"l": 1, "s": 1}]})"}) {
        // Cleared each time, so the message has to come from this input.
        log->Clear();
        EXPECT_FALSE(BackEndManager::ParseScores(bad)) << bad;
        EXPECT_TRUE(log->Contains("BackEndManager: the answer is not a score list")) << bad;
    }
    // Besides a wrong type for "p", these try scores that are no usable integer: a fraction, and
    // two values beyond the signed 64-bit range, the last being 2^64 - 1. They are refused, not
    // rounded or wrapped.
    for (const char* bad : {R"({"result": [{"p": 1, "f": "", "n": "", "s": 1}]})",
                            R"({"result": [{"p": "", "f": "", "n": "", "s": 2.5}]})",
                            R"({"result": [{"p": "", "f": "", "n": "", "s": 1e300}]})",
                            R"({"result": [{"p": "", "f": "", "n": "", "s": 18446744073709551615}]})"}) {
        log->Clear();
        EXPECT_FALSE(BackEndManager::ParseBestScores(bad)) << bad;
        EXPECT_TRUE(log->Contains("BackEndManager: the answer is not a best-score list")) << bad;
    }
}
