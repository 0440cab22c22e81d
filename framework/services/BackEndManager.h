#pragma once
// The client of the maker's score back-end: HTML-form posts that register the player, delete the
// player and report level scores. Results come back only as log lines, the player id kept in the
// engine's key-value store, and one bus message after a registration.
//
// A failed request is logged as "WWW Error: " and the reason, and changes nothing. An answer with
// an HTTP error status is such a failure too, so that an error page never becomes a player id.
#include "engine/core/Component.h"
#include "engine/web/WebRequest.h"
#include "framework/core/MessageSubscription.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orsel {

// The back-end's answers to score queries (no query is made yet): a player's scores per level,
// and a table of best scores.
struct LevelScore {
    int l = 0; // level
    int s = 0; // score
    int x = 0; // stars
};
struct ScoreList {
    std::vector<LevelScore> result;
};
struct BestScore {
    std::string p; // player id
    std::string f; // social network id
    std::string n; // name
    int s = 0;
    int Score() const { return s; }
};
struct BestScoreList {
    std::vector<BestScore> result;
};

class BackEndManager : public Engine::Component {
public:
    static constexpr const char* AddPlayerMessageID = "BackEndManager.AddPlayer";
    static constexpr const char* AddScoreMessageID = "BackEndManager.AddScore";
    static constexpr const char* ScoresMessageID = "BackEndManager.Scores";
    static constexpr const char* FBScoreMessageID = "BackEndManager.FBScoreMessageID";
    static constexpr const char* BestScoresMessageID = "BackEndManager.BestScores";
    static constexpr const char* PlayerIDKey = "BackEndManager.playerID";
    static constexpr const char* ErrorLog = "WWW Error: ";
    static constexpr const char* AddGamePath = "/game/add_game";
    static constexpr const char* AddPlayerPath = "/game/add_player";
    static constexpr const char* AddScorePath = "/game/add_score";
    static constexpr const char* DeletePlayerPath = "/game/delete_player";
    // The longest player id taken from the back-end. An id is stored in the settings file and sent
    // with every request; a server that answers with a page or garbage must not fill them.
    static constexpr std::size_t MaxPlayerIDLength = 128;

    // Scene settings. serverURL is the base address without a trailing slash: paths are appended.
    std::string gameID;
    std::string serverURL;
    // How long one request may take before it counts as failed.
    float requestTimeoutSeconds = 20;

    std::string playerID;
    std::string playerName;

    // The first manager created; later copies remove their own object.
    static BackEndManager* Instance();

    void AddPlayer();
    void AddScore(int level, int score, int stars);
    void DeletePlayer();
    // Registers the game itself; nothing calls it on its own.
    void AddGame();

    // An answer's JSON; nullopt (and a warning) when it is not such a list.
    static std::optional<ScoreList> ParseScores(const std::string& text);
    static std::optional<BestScoreList> ParseBestScores(const std::string& text);

    // The stored player id, or a new random one (not stored) while the back-end has answered none.
    static std::string StoredPlayerID();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Answer { Ignored, PlayerAdded, PlayerDeleted };
    std::shared_ptr<Engine::WebRequest> POST(const std::string& url, Engine::WebForm data) const;
    void Send(const char* path, Engine::WebForm form, Answer answer);
    Engine::Routine Request(std::string path, Engine::WebForm form, Answer answer);
    void Apply(Answer answer, const std::string& text);

    // Sign-in messages of the social network manager (never posted in this game).
    void OnFacebookLogin(Message& message);
    void OnFacebookName(Message& message);
    void AddSocialPlayer(bool withName);

    // Held while the component is enabled.
    MessageSubscription loginSubscription_;
    MessageSubscription nameSubscription_;
};

} // namespace Orsel
