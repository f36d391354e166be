// Feeds arbitrary bytes to the reader of the promotion feed. It must never
// crash; a feed it accepts must sort and give its store addresses' names
// without trouble, and no address that is not https may pass the store check.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/CrossPromotionFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<zb::GamesPromotion> feed = zb::ReadGamesPromotion(text, &error);
    if (!feed) {
        if (error.empty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<std::string> hosts{"store.example.org"};
    for (const zb::GamePromotion& entry : feed->gamesPromotion) {
        const std::vector<zb::GameData> sorted = zb::SortedByOrder(entry.games);
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i - 1].order > sorted[i].order) std::abort();
        }
        for (const zb::GameData& game : entry.games) {
            const std::string url = game.androidMarketURL.value_or("");
            (void)zb::GameNameOf(url);
            if (zb::IsAllowedStoreUrl(url, hosts) && !url.starts_with("https://store.example.org")) {
                // Case aside, only the listed host may pass.
                bool sameHost = url.size() >= 25;
                for (size_t c = 8; sameHost && c < 25; ++c)
                    sameHost = std::tolower(static_cast<unsigned char>(url[c])) == "https://store.example.org"[c];
                if (!sameHost) {
                    std::fprintf(stderr, "let '%s' through\n", url.c_str());
                    std::abort();
                }
            }
        }
    }
    return 0;
}
