#pragma once
// The game accounts the backend lists for the signed-in user, and one account with its save.
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

struct PlayerAccountInfo {
    std::int32_t id = 0;
    std::string firstName;
    std::string lastName;
    // The account's key in every later request.
    std::string identifier;

    bool operator==(const PlayerAccountInfo&) const = default;
};

struct PlayerAccount {
    std::int32_t id = 0;
    std::string firstName;
    std::string lastName;
    std::string identifier;
    // The JSON text of the account's Save (Save::FromJson reads it); empty when it has none.
    std::string save;

    bool operator==(const PlayerAccount&) const = default;
};

// The backend's account bodies: {"id":n,"firstName":"...","lastName":"...","identifier":"..."}
// and, for one account, "save". Keys match without regard to case, missing or null members
// read empty, unknown members are ignored; a wrong type (or no object) raises
// Engine::Json::ReadError.
PlayerAccountInfo PlayerAccountInfoFromJson(const Engine::Json::Value& value);
PlayerAccount PlayerAccountFromJson(const Engine::Json::Value& value);
Engine::Json::Value ToJson(const PlayerAccountInfo& info);
Engine::Json::Value ToJson(const PlayerAccount& account);
