#include "player/PlayerAccount.h"

namespace Json = Engine::Json;

PlayerAccountInfo PlayerAccountInfoFromJson(const Json::Value& value) {
    Json::AsObject(value, "PlayerAccountInfo");
    PlayerAccountInfo info;
    info.id = Json::ReadInt32(value, "id");
    info.firstName = Json::ReadString(value, "firstName");
    info.lastName = Json::ReadString(value, "lastName");
    info.identifier = Json::ReadString(value, "identifier");
    return info;
}

PlayerAccount PlayerAccountFromJson(const Json::Value& value) {
    Json::AsObject(value, "PlayerAccount");
    PlayerAccount account;
    account.id = Json::ReadInt32(value, "id");
    account.firstName = Json::ReadString(value, "firstName");
    account.lastName = Json::ReadString(value, "lastName");
    account.identifier = Json::ReadString(value, "identifier");
    account.save = Json::ReadString(value, "save");
    return account;
}

Json::Value ToJson(const PlayerAccountInfo& info) {
    Json::Value out = Json::Value::object();
    out["id"] = info.id;
    out["firstName"] = info.firstName;
    out["lastName"] = info.lastName;
    out["identifier"] = info.identifier;
    return out;
}

Json::Value ToJson(const PlayerAccount& account) {
    Json::Value out = Json::Value::object();
    out["id"] = account.id;
    out["firstName"] = account.firstName;
    out["lastName"] = account.lastName;
    out["identifier"] = account.identifier;
    out["save"] = account.save;
    return out;
}
