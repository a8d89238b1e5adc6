/*
 * Sends requests on to a fake client and keeps one record per accepted request, at the same index
 * as in the fake's own list. A request's call-back is wrapped on the way in, so delivery is
 * stamped just before the game's code runs. Answers given by the test pass through the fake first
 * and are stamped only when it accepts them. All times come from the one time source, or are 0
 * without it.
 */
#include "harness/RecordingHttpClient.h"

#include <cstdio>
#include <utility>

namespace eng {

std::string HttpRecord::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f send", sentAt);
    std::string out = buf;
    if (!tag.empty()) out += " " + tag;
    if (answered) {
        std::snprintf(buf, sizeof buf, " -> %.3f answered", answeredAt);
        out += buf;
    }
    if (delivered) {
        if (transferCode == 0)
            std::snprintf(buf, sizeof buf, " -> %.3f delivered %ld", deliveredAt, status);
        else
            std::snprintf(buf, sizeof buf, " -> %.3f delivered transfer %d", deliveredAt, transferCode);
        out += buf;
    }
    return out;
}

RecordingHttpClient::RecordingHttpClient(TaskPoster poster, TimeSource now)
    : now_(std::move(now)), records_(std::make_shared<std::vector<HttpRecord>>()), fake_(std::move(poster)) {}

RecordingHttpClient::~RecordingHttpClient() { fake_.shutdown(); }

void RecordingHttpClient::send(HttpRequest request) {
    HttpRecord record;
    record.sentAt = now_ ? now_() : 0.0;
    record.url = request.url;
    record.body = request.body;
    record.tag = request.tag;
    // Taken before the fake sees the request: its list length now is the position this request
    // gets if it is kept.
    const size_t index = fake_.sent().size();
    auto records = records_;
    auto time = now_;
    HttpRequest::Callback inner = std::move(request.callback);
    // The wrapper holds the shared record list rather than this client, and finds its record by
    // index because a growing vector moves its elements.
    request.callback = [records, time, index, inner = std::move(inner)](const HttpResponse& response) {
        if (index < records->size()) {
            HttpRecord& r = (*records)[index];
            r.delivered = true;
            r.deliveredAt = time ? time() : 0.0;
            r.status = response.status;
            r.transferCode = response.transferCode;
        }
        if (inner) inner(response);
    };
    fake_.send(std::move(request));
    // The fake refuses (and logs) requests after shutdown; only kept ones
    // get a record, so indices stay those of the fake.
    if (fake_.sent().size() > index) records_->push_back(std::move(record));
}

void RecordingHttpClient::shutdown() { fake_.shutdown(); }

bool RecordingHttpClient::answer(size_t index, std::string body, long status) {
    return stampAnswer(index, fake_.answer(index, std::move(body), status));
}

bool RecordingHttpClient::fail(size_t index, int transferCode, std::string error) {
    return stampAnswer(index, fake_.fail(index, transferCode, std::move(error)));
}

bool RecordingHttpClient::timeOut(size_t index) { return stampAnswer(index, fake_.timeOut(index)); }

bool RecordingHttpClient::stampAnswer(size_t index, bool ok) {
    // A refused answer, such as a second one for the same request, leaves the first answer's time
    // untouched.
    if (ok && index < records_->size()) {
        (*records_)[index].answered = true;
        (*records_)[index].answeredAt = now_ ? now_() : 0.0;
    }
    return ok;
}

}  // namespace eng
