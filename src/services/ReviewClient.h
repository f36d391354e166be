#pragma once
// A client of the store's review service: first ask for a review flow (which
// yields a ticket), then launch the rating dialog with that ticket. Whether
// the dialog really shows is the store's decision and is never reported.

#include <memory>

#include "services/ReviewOperation.h"

namespace zb {

class ReviewClient {
public:
    virtual ~ReviewClient() = default;

    // The request step. May return nullptr (nothing to wait for) and may
    // throw a std::exception where no store integration exists at all.
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    // The launch step; nullptr when there is nothing to wait for.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

}  // namespace zb
