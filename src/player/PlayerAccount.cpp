/*
 * Converts the backend's account bodies through two shared templates, so both account types use
 * the same identity names; only the full account adds its save.
 */
#include "player/PlayerAccount.h"

namespace Json = Engine::Json;

namespace {

// The members both account bodies have; the one-account body adds its save.
template <typename Account>
void ReadIdentity(const Json::Value& value, Account& account) {
    // Works on either struct by member name, as they have no common base; an account type without
    // one of these members would not compile.
    account.id = Json::ReadInt32(value, "id");
    account.firstName = Json::ReadString(value, "firstName");
    account.lastName = Json::ReadString(value, "lastName");
    account.identifier = Json::ReadString(value, "identifier");
}

template <typename Account>
Json::Value IdentityToJson(const Account& account) {
    Json::Value out = Json::Value::object();
    out["id"] = account.id;
    out["firstName"] = account.firstName;
    out["lastName"] = account.lastName;
    out["identifier"] = account.identifier;
    return out;
}

}  // namespace

PlayerAccountInfo PlayerAccountInfoFromJson(const Json::Value& value) {
    Json::AsObject(value, "PlayerAccountInfo");
    PlayerAccountInfo info;
    ReadIdentity(value, info);
    return info;
}

PlayerAccount PlayerAccountFromJson(const Json::Value& value) {
    Json::AsObject(value, "PlayerAccount");
    PlayerAccount account;
    ReadIdentity(value, account);
    // Kept as unparsed text, so a damaged save does not fail here but when Save::FromJson reads
    // it.
    account.save = Json::ReadString(value, "save");
    return account;
}

Json::Value ToJson(const PlayerAccountInfo& info) {
    return IdentityToJson(info);
}

Json::Value ToJson(const PlayerAccount& account) {
    Json::Value out = IdentityToJson(account);
    // Added as a string, so the save travels as escaped text and not as a nested object.
    out["save"] = account.save;
    return out;
}
