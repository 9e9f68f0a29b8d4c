// The desktop window with the in-process fakes of the identity provider and the cloud API, so the
// whole application can be tried without an account (scripts/run --fake-services). Never shipped:
// build/quorvel holds none of this.
//
//     quorvel-dev [--loopback-port N] [the desktop program's own arguments]
//
// --loopback-port moves the sign-in's loopback listener off the program's own port, so that
// test runs side by side on one machine each have their own.
// The opener keeps the fakes' pages from the system browser and walks them itself, as the
// browser host does: the sign-in page redirects to the loopback listener, and the checkout page
// to a quorvel:// link, which reaches the window as a second start's link would.
#include <gio/gio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/fake_services.hpp"
#include "shell/desktop/gobject_ptr.hpp"
#include "shell/desktop/run.hpp"
#include "shell/startup.hpp"
#include "shell/tasks.hpp"

namespace {

using quorvel::shell::desktop::GObjectPtr;

void open_in_app(const std::string& link) {
    GObjectPtr<GFile> file(g_file_new_for_uri(link.c_str()));
    GFile* files[] = {file.get()};
    g_application_open(g_application_get_default(), files, 1, "");
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::uint16_t> loopback_port;
    if (argc > 2 && std::string(argv[1]) == "--loopback-port") {
        int port = std::atoi(argv[2]);
        if (port <= 0 || port > 65535)
            quorvel::shell::fail_startup("--loopback-port needs a port from 1 to 65535");
        loopback_port = static_cast<std::uint16_t>(port);
        // The program's own arguments follow.
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    auto started = quorvel::host::start_fake_services();
    if (started.is_error())
        quorvel::shell::fail_startup("cannot start the fake services: " + started.error());
    // Serving until the process ends: run() never returns.
    static const quorvel::host::FakeServices fakes = started.release_value();
    setenv("QUORVEL_AUTH_BASE_URL", fakes.auth_base_url.c_str(), 1);
    setenv("QUORVEL_API_BASE_URL", fakes.api_base_url.c_str(), 1);
    std::fprintf(stderr, "Fake services: identity provider %s, cloud API %s\n",
                 fakes.auth_base_url.c_str(), fakes.api_base_url.c_str());

    auto intercept = [](const std::string& url) {
        if (!fakes.serves(url))
            return false;
        quorvel::shell::spawn_detached([url] {
            if (auto link = quorvel::host::follow(url))
                quorvel::shell::desktop::run_on_main([link = *link] { open_in_app(link); });
        });
        return true;
    };
    quorvel::shell::desktop::run(argc, argv, intercept, loopback_port);
}
