#pragma once
// One asynchronous step of the review exchange with the store: it completes
// once with an error code and, for a successful request, a review ticket.
// The platform completes it on the main thread (callbacks from the store's
// own threads are handed over first); the game polls isDone() frame by frame.

#include <optional>
#include <string>
#include <utility>

#include "services/ReviewErrorCode.h"

namespace zb {

// The store's permission to show its rating dialog once; opaque to the game.
struct ReviewTicket {
    std::string token;
};

class ReviewOperation {
public:
    bool isDone() const { return done_; }
    ReviewErrorCode error() const { return error_; }
    const std::optional<ReviewTicket>& ticket() const { return ticket_; }

    // Later calls are ignored: an operation completes once.
    void Complete(ReviewErrorCode error, std::optional<ReviewTicket> ticket = std::nullopt) {
        if (done_) return;
        done_ = true;
        error_ = error;
        ticket_ = std::move(ticket);
    }

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewTicket> ticket_;
};

}  // namespace zb
