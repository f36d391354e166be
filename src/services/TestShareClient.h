#pragma once
// A share client for tests: records every request and e-mail, and answers
// with the outcome the test chose.

#include <string>
#include <utility>
#include <vector>

#include "services/ShareClient.h"

namespace zb {

class TestShareClient : public ShareClient {
public:
    ShareOutcome Share(const ShareRequest& request) override {
        requests.push_back(request);
        return outcome;
    }
    bool ComposeEmail(const std::string& subject, const std::string& body) override {
        emails.emplace_back(subject, body);
        return true;
    }

    ShareOutcome outcome = ShareOutcome::ChooserShown;
    std::vector<ShareRequest> requests;
    std::vector<std::pair<std::string, std::string>> emails;
};

}  // namespace zb
