#pragma once
// The player as the online leaderboard knows them, kept in
// "player_profile.json" in the data folder (never in the save file):
//   {"id": "<32 hex digits>", "secret": "<64 hex digits>", "name": "Ana"}
// The id is random; the secret is the private key the player's scores are
// signed with (ScoreSignature.h). The file is readable by its owner only and
// replaced durably; neither the secret nor the file's content is ever
// written to the log. The name is empty until the player picks one.
//
// A damaged file is logged, kept aside and replaced by a new profile.

#include <filesystem>
#include <optional>
#include <string>

namespace zb {

class PlayerProfile {
public:
    static constexpr const char* kFileName = "player_profile.json";
    static constexpr std::uintmax_t kMaxFileBytes = 4096;

    // Reads the profile of `dataFolder`, making (and writing) a new one when
    // there is none or it is damaged. None only when no key could be made.
    static std::optional<PlayerProfile> LoadOrCreate(const std::filesystem::path& dataFolder);

    const std::string& id() const { return id_; }
    const std::string& secret() const { return secret_; }
    const std::string& publicKey() const { return publicKey_; }
    const std::string& name() const { return name_; }
    bool hasName() const { return !name_.empty(); }
    // The name the board shows: the chosen one, else "Player-" and the
    // start of the id.
    std::string displayName() const;

    // Keeps `name` (already checked with DisplayNameProblem) and writes the
    // file; false when it could not be written (the name is kept in memory).
    bool SetName(const std::string& name);

private:
    bool Write() const;

    std::filesystem::path file_;
    std::string id_;
    std::string secret_;
    std::string publicKey_;
    std::string name_;
};

}  // namespace zb
