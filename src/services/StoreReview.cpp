/*
 * Gives every caller a review client of its own: the factory's when one is set and returns a
 * client, otherwise a desktop client.
 */
#include "services/StoreReview.h"

#include "engine/core/Runtime.h"
#include "services/DesktopReviewClient.h"

namespace zb {

StoreReview::StoreReview(engine::Runtime&) {}

StoreReview& StoreReview::Of(engine::Runtime& runtime) { return runtime.System<StoreReview>(); }

std::unique_ptr<ReviewClient> StoreReview::CreateClient() const {
    if (factory_) {
        if (auto client = factory_()) return client;
    }
    return std::make_unique<DesktopReviewClient>();
}

}  // namespace zb
