#pragma once
// The framework's point of contact with the social network. This game has no sign-in: the manager
// never initialises the social SDK, its login does nothing and it reports itself neither
// initialised nor logged in, so none of its messages is ever posted. It keeps the process-wide
// record of the signed-in user and the message names that the back-end client listens to.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Orsel {

struct FriendData {
    std::string userID;
    std::string name;
    Engine::Sprite* picture = nullptr;
};

class FacebookManager : public Engine::Component {
public:
    static constexpr const char* LoginMessageID = "FacebookManager.LoginMessage";
    static constexpr const char* ShareMessageID = "FacebookManager.ShareMessage";
    static constexpr const char* InviteMessageID = "FacebookManager.InviteMessage";
    static constexpr const char* ProfilePictureMessageID = "FacebookManager.ProfilePicture";
    static constexpr const char* FriendPictureMessageID = "FacebookManager.FriendPicture";
    static constexpr const char* NameMessageID = "FacebookManager.Name";

    // Scene settings, for a sign-in flow this game does not have.
    bool emailPermission = true;
    bool friendsPermission = true;
    std::string shareURL;
    int pictureSize = 256;

    // The signed-in user; empty until set, and nothing here sets them.
    static inline std::string userID;
    static inline std::string userName;
    static inline std::vector<FriendData> friends;
    static inline Engine::Sprite* profilePicture = nullptr;

    static FacebookManager* Instance();
    static bool IsInitialized() { return false; }
    static bool IsLoggedIn() { return false; }
    void Login() {}

    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace Orsel
