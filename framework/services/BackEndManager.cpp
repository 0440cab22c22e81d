/*
 * Posts the player, the score and the game to the back-end as forms and applies what comes back.
 * Each action fills a form and names the kind of answer it expects; one coroutine sends the
 * request, waits, and hands over the text only on success. A registration's answer is stripped of
 * quotes and checked, then becomes the player id in memory and in the key-value store before the
 * bus message goes out. Score reports carry whatever id is held at that moment, so a registration
 * should come first. The list parsers stand apart from this path and accept an answer whole or not
 * at all.
 */
#include "framework/services/BackEndManager.h"

#include "engine/core/Application.h"
#include "engine/core/AssetFields.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Uuid.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SingletonComponent.h"
#include "framework/services/FacebookManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Orsel {
namespace {

Engine::Ref<BackEndManager> _instance;

// Cuts the run of quote marks at each end and keeps those inside: for "p1" with its quotes, first
// is 1 and last is 2, so two characters remain. Other characters, such as a line feed after the
// closing quote, stop the trimming and stay in the result.
std::string StripQuotes(std::string_view text) {
    const std::size_t first = text.find_first_not_of('"');
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of('"');
    return std::string(text.substr(first, last - first + 1));
}

// Why an answer cannot be a player id, or empty when it can: ids are short printable ASCII.
std::string PlayerIDProblem(std::string_view id) {
    if (id.size() > BackEndManager::MaxPlayerIDLength)
        return "it is " + std::to_string(id.size()) + " bytes long, more than " +
               std::to_string(BackEndManager::MaxPlayerIDLength);
    // Checked byte by byte, so a UTF-8 letter outside ASCII is refused at its first byte. A space
    // (0x20) passes, a line feed (0x0a) does not.
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02x", byte);
            return std::string("it holds the byte ") + code + ", which is not printable ASCII";
        }
    }
    return "";
}

// A field every entry must have, of a value its type holds exactly.
template <class T> T Required(const nlohmann::json& entry, const char* key) {
    T value{};
    const auto it = entry.find(key);
    // Throws the library's own exception type because ParseList catches just that family; one bad
    // field thereby rejects the entire list.
    if (it == entry.end() || !Engine::ReadJsonValue(*it, value))
        throw nlohmann::json::type_error::create(302, std::string("field '") + key + "' is unusable",
                                                 nullptr);
    return value;
}

// The entries of an answer's "result" array, each read by `read`; nullopt for anything else.
template <class List, class Read>
std::optional<List> ParseList(const std::string& text, const char* what, Read read) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so falls through to the warning below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    const auto result = json.is_object() ? json.find("result") : json.end();
    if (json.is_object() && result != json.end() && result->is_array()) {
        try {
            List list;
            for (const auto& entry : *result)
                list.result.push_back(read(entry));
            return list;
        } catch (const nlohmann::json::exception&) {
        }
    }
    Engine::Log::Warning(std::string("BackEndManager: the answer is not a ") + what);
    return std::nullopt;
}

} // namespace

std::optional<ScoreList> BackEndManager::ParseScores(const std::string& text) {
    return ParseList<ScoreList>(text, "score list", [](const nlohmann::json& e) {
        return LevelScore{Required<int>(e, "l"), Required<int>(e, "s"), Required<int>(e, "x")};
    });
}

std::optional<BestScoreList> BackEndManager::ParseBestScores(const std::string& text) {
    return ParseList<BestScoreList>(text, "best-score list", [](const nlohmann::json& e) {
        return BestScore{Required<std::string>(e, "p"), Required<std::string>(e, "f"),
                         Required<std::string>(e, "n"), Required<int>(e, "s")};
    });
}

BackEndManager* BackEndManager::Instance() { return _instance.Get(); }

std::string BackEndManager::StoredPlayerID() {
    if (auto stored = Engine::KeyValueStore::FindString(PlayerIDKey)) return *stored;
    return Engine::Uuid::NewRandom();
}

// The first manager wins; a copy that arrives with a reloaded scene removes its own object.
void BackEndManager::OnCreate() { ClaimSingleton(_instance, *this); }

void BackEndManager::OnDestroy() {
    // A surplus copy is destroyed too, and must not clear the reference to the manager that won.
    if (_instance.Get() == this) _instance.Reset();
}

void BackEndManager::OnEnable() {
    loginSubscription_.Subscribe(FacebookManager::LoginMessageID,
                                 MessageObserver::Bind<&BackEndManager::OnFacebookLogin>(this));
    nameSubscription_.Subscribe(FacebookManager::NameMessageID,
                                MessageObserver::Bind<&BackEndManager::OnFacebookName>(this));
}

void BackEndManager::OnDisable() {
    loginSubscription_.Reset();
    nameSubscription_.Reset();
}

void BackEndManager::AddGame() {
    Send(AddGamePath, {{"gameID", gameID}, {"name", Engine::Application::productName()}}, Answer::Ignored);
}

void BackEndManager::AddPlayer() {
    playerID = StoredPlayerID();
    Send(AddPlayerPath, {{"gameID", gameID}, {"playerID", playerID}}, Answer::PlayerAdded);
}

// Sends playerID as it stands, without falling back to the stored one as the player calls do.
void BackEndManager::AddScore(int level, int score, int stars) {
    Send(AddScorePath,
         {{"level", std::to_string(level)},
          {"score", std::to_string(score)},
          {"stars", std::to_string(stars)},
          {"gameID", gameID},
          {"playerID", playerID}},
         Answer::Ignored);
}

void BackEndManager::DeletePlayer() {
    playerID = StoredPlayerID();
    Send(DeletePlayerPath, {{"gameID", gameID}, {"playerID", playerID}}, Answer::PlayerDeleted);
}

void BackEndManager::OnFacebookLogin(Message&) { AddSocialPlayer(false); }

void BackEndManager::OnFacebookName(Message&) {
    playerName = FacebookManager::userName;
    AddSocialPlayer(true);
}

void BackEndManager::AddSocialPlayer(bool withName) {
    // An id already held is kept: StoredPlayerID may return a fresh random one at each call, and
    // the login and name messages should register the same player.
    if (playerID.empty()) playerID = StoredPlayerID();
    Engine::WebForm form = {
        {"gameID", gameID}, {"playerID", playerID}, {"facebookID", FacebookManager::userID}};
    if (withName) form.emplace_back("name", playerName);
    Send(AddPlayerPath, std::move(form), Answer::PlayerAdded);
}

std::shared_ptr<Engine::WebRequest> BackEndManager::POST(const std::string& url, Engine::WebForm data) const {
    // The form is this call's own copy, so the extra field reaches this request alone.
    if (Engine::Application::isDebugBuild()) data.emplace_back("test", "1");
    Engine::WebRequestOptions options;
    options.timeoutSeconds = requestTimeoutSeconds;
    // Connecting may not outlast the whole request: with requestTimeoutSeconds at 5, the connect
    // limit is 5 or less.
    options.connectTimeoutSeconds = std::min(requestTimeoutSeconds, options.connectTimeoutSeconds);
    return Engine::WebRequest::Post(url, data, options);
}

void BackEndManager::Send(const char* path, Engine::WebForm form, Answer answer) {
    // The values are taken now; the routine sends them at once and waits for the answer.
    if (!StartRoutine(Request(path, std::move(form), answer)))
        Engine::Log::Warning(std::string(ErrorLog) + "the back-end client is inactive; " + path + " not sent",
                             this);
}

// Path and form are taken by value so that they live in the coroutine's frame; references to
// Send's arguments would dangle once it returns at the first wait.
Engine::Routine BackEndManager::Request(std::string path, Engine::WebForm form, Answer answer) {
    auto request = POST(serverURL + path, std::move(form));
    co_await Engine::WaitForRequest{request};
    if (request->result() != Engine::WebRequest::Result::Success) {
        Engine::Log::Warning(std::string(ErrorLog) + request->error(), this);
        co_return;
    }
    Apply(answer, request->text());
}

void BackEndManager::Apply(Answer answer, const std::string& text) {
    switch (answer) {
    case Answer::Ignored:
        return;
    case Answer::PlayerAdded: {
        std::string id = StripQuotes(text);
        // A refused answer leaves the previous id, in memory and stored, untouched and posts no
        // message.
        if (const std::string problem = PlayerIDProblem(id); !problem.empty()) {
            Engine::Log::Warning("BackEndManager: the player id answered by " + std::string(AddPlayerPath) +
                                     " is refused and not stored: " + problem,
                                 this);
            return;
        }
        playerID = std::move(id);
        // Stored before the message is posted, so that observers find the new id in both places.
        Engine::KeyValueStore::SetString(PlayerIDKey, playerID);
        MessageManager::main().PostNotification(AddPlayerMessageID, this);
        return;
    }
    case Answer::PlayerDeleted:
        // Reached only after the back-end has answered with success; a failed deletion leaves the
        // id and name as they were.
        playerID.clear();
        playerName.clear();
        Engine::KeyValueStore::SetString(PlayerIDKey, "");
        return;
    }
}

} // namespace Orsel
