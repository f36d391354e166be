#pragma once
// What became of a web request.

#include <string>

namespace engine::web {

enum class WebOutcome {
    InProgress,
    Success,          // an answer with a status below 400
    HttpError,        // an answer with a status of 400 or more (its body is kept)
    ConnectionError,  // no answer: refused, unreachable, timed out, TLS refused, broken transfer
    BodyTooLarge,     // the answer was larger than the request's limit; its body is dropped
    Cancelled,        // aborted by its owner or by the client shutting down
};

const char* OutcomeName(WebOutcome outcome);

struct WebResult {
    WebOutcome outcome = WebOutcome::InProgress;
    long status = 0;    // the HTTP status, 0 without an answer
    std::string text;   // the body as received (bytes, not checked for any encoding)
    std::string error;  // why it failed, for logs; empty on success

    bool isDone() const { return outcome != WebOutcome::InProgress; }
    bool succeeded() const { return outcome == WebOutcome::Success; }
    // Failed before a whole answer arrived (also a dropped oversized body).
    bool isNetworkError() const {
        return outcome == WebOutcome::ConnectionError || outcome == WebOutcome::BodyTooLarge ||
               outcome == WebOutcome::Cancelled;
    }
    bool isHttpError() const { return outcome == WebOutcome::HttpError; }
};

}  // namespace engine::web
