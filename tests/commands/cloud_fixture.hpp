// A signed-in library whose cloud API is the in-process fake, with the waits cut short.
// Limits stay well above a loopback answer under a loaded machine; only a hang waits them out.
#pragma once

#include "commands/library_fixture.hpp"
#include "fakes/fake_cloud.hpp"

namespace quorvel::testing {

class CloudTest : public LibraryTest {
protected:
    CloudTest() {
        core.settings.api_base_url = fake.base_url();
        cloud::Timings& timings = core.context->cloud_timings;
        timings.balance_limit = timings.checkout_limit = std::chrono::milliseconds(1000);
        timings.submit_limit = timings.poll_limit = timings.open_limit =
            std::chrono::milliseconds(1000);
        timings.poll_interval = timings.resend_delay = std::chrono::milliseconds(1);
        timings.job_deadline = std::chrono::milliseconds(20000);
    }

    void balance(int64_t credits) {
        fake.always("GET /v1/users/me", json_reply(200, {{"credit_balance", credits}}));
    }

    FakeCloud fake;
};

}  // namespace quorvel::testing
