#pragma once
// The review client of the desktop build. There is no store on the desktop:
// every request completes at once with PlayStoreNotFound.

#include "services/ReviewClient.h"

namespace zb {

class DesktopReviewClient : public ReviewClient {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) override;
};

}  // namespace zb
