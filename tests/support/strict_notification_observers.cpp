// In the test suite an observer registered for a name that no behaviour of
// its object handles fails the running test (in play it is only logged).

#include <gtest/gtest.h>

#include <string>

#include "support/NotificationCenter.h"

namespace {

class StrictNotificationObservers : public ::testing::Environment {
public:
    void SetUp() override {
        zb::NotificationCenter::SetUnhandledObserverReport(
            [](const std::string& message) { ADD_FAILURE() << message; });
    }
    void TearDown() override { zb::NotificationCenter::SetUnhandledObserverReport(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kStrictObservers =
    ::testing::AddGlobalTestEnvironment(new StrictNotificationObservers);

}  // namespace
