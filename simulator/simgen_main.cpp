// zempra-simgen: the simulated generator served on a TCP port.
#include "simulator/server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> gStop{false};

void onSignal(int) { gStop = true; }

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--model RQ7310|RQ7320] [--port N]\n", program);
    return 2;
}

}   // namespace

int main(int argc, char** argv) {
    sim::Model model = sim::Model::RQ7320;
    long port = 5025;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--model" || a == "--port") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--model") {
                if (!sim::parseModel(v, &model)) return usage(argv[0]);
            } else {
                char* end = nullptr;
                port = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end || port < 0 || port > 65535) return usage(argv[0]);
            }
        } else if (a == "--help" || a == "-h") {
            usage(argv[0]);
            return 0;
        } else {
            return usage(argv[0]);
        }
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sim::Server server(model);
    std::string error;
    if (!server.listen("127.0.0.1", static_cast<uint16_t>(port), &error)) {
        std::fprintf(stderr, "zempra-simgen: cannot listen on 127.0.0.1:%ld: %s\n", port, error.c_str());
        return 1;
    }
    std::printf("zempra-simgen: %s on TCPIP0::127.0.0.1::%u::SOCKET\n", sim::modelName(model), server.port());
    std::fflush(stdout);
    server.run(&gStop);
    std::printf("zempra-simgen: stopped\n");
    return 0;
}
