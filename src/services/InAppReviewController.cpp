#include "services/InAppReviewController.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/Analytics.h"
#include "services/StoreReview.h"

namespace zb {

void InAppReviewController::LaunchReview() {
    _reviewManager = StoreReview::Of(runtime()).CreateClient();
    StartSequence(RequestReviewInfoObject());
}

engine::Sequence InAppReviewController::RequestReviewInfoObject() {
    // Keep this exchange's client alive while its operation runs, even if a
    // later LaunchReview replaces the field.
    const std::shared_ptr<ReviewClient> client = _reviewManager;
    if (!client) co_return;
    std::shared_ptr<ReviewOperation> request;
    try {
        request = client->RequestReviewFlow();
    } catch (const std::exception& error) {
        engine::Log::Info(std::string(kRaisedErrorLog) + error.what());
        _playReviewInfo.reset();
        co_return;
    } catch (...) {
        engine::Log::Info(std::string(kRaisedErrorLog) + "unknown error");
        _playReviewInfo.reset();
        co_return;
    }
    if (!request) co_return;

    // The conditions capture plain pointers (the shared pointers above keep
    // the operations alive): GCC 12 destroys a lambda written inside a
    // co_await expression twice, which breaks captures that own something.
    const ReviewOperation* requesting = request.get();
    co_await engine::Wait::Until([requesting] { return requesting->isDone(); });

    if (request->error() != ReviewErrorCode::NoError) {
        RecordError(request->error());
        _playReviewInfo.reset();
        co_return;
    }
    _playReviewInfo = request->ticket();
    if (!_playReviewInfo) co_return;
    StartSequence(LaunchReviewFlow());
}

engine::Sequence InAppReviewController::LaunchReviewFlow() {
    const std::shared_ptr<ReviewClient> client = _reviewManager;
    if (!client || !_playReviewInfo) co_return;
    const std::shared_ptr<ReviewOperation> launch = client->LaunchReviewFlow(*_playReviewInfo);
    const ReviewOperation* launching = launch.get();
    if (launching) co_await engine::Wait::Until([launching] { return launching->isDone(); });
    _playReviewInfo.reset();
    if (launch && launch->error() != ReviewErrorCode::NoError) RecordError(launch->error());
}

void InAppReviewController::RecordError(ReviewErrorCode code) {
    Analytics::Of(runtime()).Record(kErrorEvent, kErrorParameter, std::string(ReviewErrorCodeName(code)));
}

}  // namespace zb
