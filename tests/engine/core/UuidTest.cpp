/*
 * Checks the text form of random UUIDs and that reseeding the game's generator does not repeat
 * them.
 */
#include "engine/core/Uuid.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(Uuid, NewRandomIsAVersionFourUuidInLowerCaseText) {
    // The third group begins with the version, 4; the fourth begins with 8, 9, a or b, the digits
    // whose top two bits are 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 100; ++i) {
        const std::string id = Engine::Uuid::NewRandom();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
    }
}

TEST(Uuid, NewRandomDoesNotFollowTheGamesSeed) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        Engine::Random::Seed(7); // a seeded run reseeds the game's generator; identities stay unique
        seen.insert(Engine::Uuid::NewRandom());
    }
    EXPECT_EQ(seen.size(), 50u);
}
