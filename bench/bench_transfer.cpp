// One waveform upload plus one download (32768 data bytes each way) through the simulator
// server over loopback TCP, with the driver on the socket backend.
#include <benchmark/benchmark.h>

#include "driver/rq7310.h"
#include "editor/edition.h"
#include "platform/visa/backend.h"
#include "simulator/server.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Serves the simulated generator from a thread of this process, opens an exclusive socket session
// on it and times store-and-read-back pairs on channel 1. Port 0 lets the system pick a free port,
// so the resource name is built from server.port() after listen.
void BM_UploadDownload(benchmark::State& state) {
    sim::Server server(sim::Model::RQ7320);
    std::string error;
    if (!server.listen("127.0.0.1", 0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::thread thread([&] { server.run(); });
    visa::resetDefaultBackends();
    Generateur gen;
    ViSession rm = 0, session = 0;
    viOpenDefaultRM(&rm);
    std::string name = "TCPIP0::127.0.0.1::" + std::to_string(server.port()) + "::SOCKET";
    if (viOpen(rm, name.c_str(), VI_EXCLUSIVE_LOCK, 0, &session) != VI_SUCCESS) {
        state.SkipWithError("cannot open the socket session");
        viClose(rm);
    } else {
        gen.Adopte(rm, session, 25000000.0, false);
        viSetAttribute(session, VI_ATTR_TMO_VALUE, 1000);
        // A sine in whole codes between -8000 and 8000. At 0.0061 rad per point a period takes
        // about 1030 points.
        for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = std::round(8000.0 * std::sin(i * 0.0061));
        for (auto _ : state) {
            // The download lands in the buffer that the next pass uploads, so each pass sends what
            // the one before read back.
            if (rq7310_ArbStores(gen, 1, "Bench", Trace(), 1000, 2, 0) != 0 || rq7310_ArbRead(gen, 1, Trace()) != 0) {
                state.SkipWithError("transfer failed");
                break;
            }
        }
    }
    // Both branches come here, a failed open included: destroying a std::thread that is still
    // joinable ends the program. stop() has to precede join(), which waits for run() to return.
    gen.Ferme();
    server.stop();
    thread.join();
}
BENCHMARK(BM_UploadDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

}   // namespace

BENCHMARK_MAIN();
