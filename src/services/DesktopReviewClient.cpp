/*
 * Answers both steps of a review with the same finished failure, without waiting.
 */
#include "services/DesktopReviewClient.h"

namespace zb {

namespace {
std::shared_ptr<ReviewOperation> CompletedWith(ReviewErrorCode code) {
    auto operation = std::make_shared<ReviewOperation>();
    // Completed before it is returned, so a caller always receives a finished operation.
    operation->Complete(code);
    return operation;
}
}  // namespace

std::shared_ptr<ReviewOperation> DesktopReviewClient::RequestReviewFlow() {
    return CompletedWith(ReviewErrorCode::PlayStoreNotFound);
}

std::shared_ptr<ReviewOperation> DesktopReviewClient::LaunchReviewFlow(const ReviewTicket&) {
    return CompletedWith(ReviewErrorCode::PlayStoreNotFound);
}

}  // namespace zb
