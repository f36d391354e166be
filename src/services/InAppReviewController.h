#pragma once
// Asks the store for its in-app rating dialog: LaunchReview() makes a new
// review client, obtains a review ticket from it and then launches the
// dialog with the ticket, as two sequences of this behaviour (they stop with
// its scene). Failures are recorded as the analytics event
// "Error- InAppReview" with the error code's name under "Mensaje: " and are
// never shown to the player; nothing is retried.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "services/ReviewClient.h"

namespace zb {

class InAppReviewController : public engine::Component {
public:
    static constexpr const char* kErrorEvent = "Error- InAppReview";
    static constexpr const char* kErrorParameter = "Mensaje: ";
    static constexpr const char* kRaisedErrorLog =
        "Error solicitando la review - no existe el objeto - ERROR CONTROLADO PARA EL EDITOR: ";

    // Starts an exchange. A call during an exchange replaces the client and
    // starts another; the first exchange goes on with its own operations.
    void LaunchReview();

    // Step one: the ticket. Starts LaunchReviewFlow() when it has one.
    engine::Sequence RequestReviewInfoObject();
    // Step two: the dialog, with the ticket of step one.
    engine::Sequence LaunchReviewFlow();

    bool hasTicket() const { return _playReviewInfo.has_value(); }

private:
    void RecordError(ReviewErrorCode code);

    std::shared_ptr<ReviewClient> _reviewManager;
    std::optional<ReviewTicket> _playReviewInfo;
};

}  // namespace zb
