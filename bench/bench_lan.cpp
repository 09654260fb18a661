// LAN links: one store upload plus its download (32768 data bytes each way) through the driver,
// over the raw socket and over VXI-11, against zempra-simgen on loopback; and a LAN search.
// With ZEMPRA_SIMGEN_PORT and ZEMPRA_PORTMAPPER_PORT set (bench/run-pyvisa.sh), the running
// zempra-simgen at those ports is used; otherwise one is served in this process.
#include <benchmark/benchmark.h>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "platform/visa/backend.h"
#include "platform/visa/vxi11/rpc.h"
#include "simulator/server.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The generator served for the run: an outside zempra-simgen or one of ours.
struct Generator {
    Generator() {
        const char* port = std::getenv("ZEMPRA_SIMGEN_PORT");
        if (port && *port && std::getenv(visa::vxi11::kPortmapEnvironment)) {
            rawPort = static_cast<uint16_t>(std::atoi(port));
            return;
        }
        server = std::make_unique<sim::Server>(sim::Model::RQ7320);
        std::string error;
        if (!server->listen("127.0.0.1", 0, &error) || !server->listenVxi11("127.0.0.1", &error) ||
            !server->listenPortmap("127.0.0.1", 0, &error)) {
            this->error = error;
            return;
        }
        rawPort = server->port();
        ::setenv(visa::vxi11::kPortmapEnvironment, std::to_string(server->portmapPort()).c_str(), 1);
        thread = std::thread([this] { server->run(); });
    }
    ~Generator() {
        if (server) server->stop();
        if (thread.joinable()) thread.join();
    }
    std::unique_ptr<sim::Server> server;
    std::thread thread;
    uint16_t rawPort = 0;
    std::string error;
};

Generator& generator() {
    static Generator g;
    return g;
}

void BM_StoreExchange(benchmark::State& state, bool vxi11) {
    Generator& g = generator();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    visa::resetDefaultBackends();
    Generateur gen;
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    std::string name =
        vxi11 ? "TCPIP0::127.0.0.1::INSTR" : "TCPIP0::127.0.0.1::" + std::to_string(g.rawPort) + "::SOCKET";
    if (viOpen(rm, name.c_str(), VI_EXCLUSIVE_LOCK, 0, &session) != VI_SUCCESS) {
        state.SkipWithError(("cannot open " + name).c_str());
        viClose(rm);
    } else {
        gen.Adopte(rm, session, 25000000.0, false);
        viSetAttribute(session, VI_ATTR_TMO_VALUE, 2000);
        for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = std::round(8000.0 * std::sin(i * 0.0061));
        std::vector<double> back(NB_POINTS);
        for (auto _ : state) {
            if (rq7310_ArbStores(gen, 1, "Bench", Trace(), 1000, 2, 0) != 0 ||
                rq7310_ArbRead(gen, 1, back.data()) != 0) {
                state.SkipWithError("transfer failed");
                break;
            }
        }
        if (back[1000] != Trace()[1000]) state.SkipWithError("the store read back differs");
    }
}
BENCHMARK_CAPTURE(BM_StoreExchange, raw, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_StoreExchange, vxi11, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// viFindRsrc over the LAN (Avahi; where no daemon runs, the answer is immediate).
void BM_LanSearch(benchmark::State& state) {
    visa::resetDefaultBackends();
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    for (auto _ : state) {
        ViFindList list = 0;
        ViChar desc[VI_FIND_BUFLEN] = "";
        viFindRsrc(rm, "TCPIP?*", &list, VI_NULL, desc);
        if (list) viClose(list);
    }
    viClose(rm);
}
BENCHMARK(BM_LanSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

}   // namespace

BENCHMARK_MAIN();
