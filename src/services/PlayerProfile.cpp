/*
 * Loads the player's identity from a JSON file, or makes and writes a new one when that file is
 * missing, unreadable or damaged. A stored record is accepted only if its id and secret both check
 * out; the public key is not stored but derived from the secret on loading. Creation and renaming
 * both save through Write.
 */
#include "services/PlayerProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/DataFile.h"
#include "services/DisplayName.h"
#include "services/ScoreSignature.h"

namespace zb {

namespace {

constexpr size_t kIdBytes = 16;
constexpr size_t kIdHexDigits = kIdBytes * 2;

bool IsHex(const std::string& text, size_t digits) { return text.size() == digits && FromHex(text).has_value(); }

}  // namespace

std::optional<PlayerProfile> PlayerProfile::LoadOrCreate(const std::filesystem::path& dataFolder) {
    PlayerProfile profile;
    profile.file_ = dataFolder / kFileName;
    const DataFileRead read = ReadDataFile(profile.file_, kMaxFileBytes);
    if (read.bytes) {
        const nlohmann::json record = nlohmann::json::parse(*read.bytes, nullptr, false);
        if (record.is_object() && record.value("id", nlohmann::json()).is_string() &&
            record.value("secret", nlohmann::json()).is_string()) {
            profile.id_ = record["id"].get<std::string>();
            profile.secret_ = record["secret"].get<std::string>();
            if (const auto name = record.find("name"); name != record.end() && name->is_string())
                profile.name_ = name->get<std::string>();
            // An unacceptable name costs only the name, not the identity: displayName() then falls
            // back to the generated one.
            if (DisplayNameProblem(profile.name_)) profile.name_.clear();
            if (IsHex(profile.id_, kIdHexDigits)) {
                if (std::optional<std::string> publicKey = PublicKeyOf(profile.secret_)) {
                    profile.publicKey_ = std::move(*publicKey);
                    return profile;
                }
            }
        }
        // Never the content: it holds the secret.
        std::string error;
        // Must happen before Write below, which would replace the damaged file.
        const std::optional<std::filesystem::path> aside = KeepFileAside(profile.file_, &error);
        engine::Log::Warning("player profile: '" + profile.file_.string() + "' is damaged; " +
                             (aside ? "kept as '" + aside->string() + "'" : "it could not be kept aside (" + error + ")") +
                             ", a new profile is made");
    } else if (!read.missing) {
        engine::Log::Warning("player profile: " + read.error + "; a new profile is made");
    }
    const std::optional<SigningKeys> keys = MakeSigningKeys();
    // The second key pair serves only as a source of random digits: the id is the first 32 hex
    // digits (16 bytes) of its private key. The id is sent to the server, so it is not cut from
    // the secret.
    const std::optional<SigningKeys> idSource = MakeSigningKeys();
    if (!keys || !idSource) {
        engine::Log::Error("player profile: no key could be made; the online leaderboard is off");
        return std::nullopt;
    }
    profile.id_ = idSource->privateKeyHex.substr(0, kIdHexDigits);
    profile.secret_ = keys->privateKeyHex;
    profile.publicKey_ = keys->publicKeyHex;
    // A rejected record may already have filled in the name.
    profile.name_.clear();
    profile.Write();
    return profile;
}

std::string PlayerProfile::displayName() const {
    constexpr size_t kIdDigitsInName = 6;
    // An id starting with 3fa94c gives "Player-3fa94c".
    return hasName() ? name_ : "Player-" + id_.substr(0, kIdDigitsInName);
}

// The name is not checked here, and it changes in memory even when false reports that it was not
// saved.
bool PlayerProfile::SetName(const std::string& name) {
    name_ = name;
    return Write();
}

bool PlayerProfile::Write() const {
    const nlohmann::json record = {{"id", id_}, {"secret", secret_}, {"name", name_}};
    // The durable replace writes "<file>.tmp" and renames it: that file is
    // made readable by its owner only before the secret is written into it
    // (truncating an existing file keeps its mode).
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    // The mode given to open applies only to a file it creates; fchmod covers one left from
    // before.
    if (const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR); fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
    const std::string bytes = record.dump();
    if (const std::optional<std::string> failed = ReplaceDataFile(file_, bytes)) {
        engine::Log::Warning("player profile: not written: " + *failed);
        return false;
    }
    return true;
}

}  // namespace zb
