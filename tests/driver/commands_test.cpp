// Exact bytes of every command function, range checks, and reply parsing.
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "script_backend.h"
#include "shell/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {

// The tests all drive the one generator of the shared workspace, so what a test leaves in it is
// there for the next.
Generateur& G() { return workspace().generateur(); }

// `resource` opened with the default resource manager and adopted by G() as a model of ceiling
// `freqMax`, not identified.
void Adopte(const char* resource, double freqMax) {
    ViSession rm = 0, session = 0;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ASSERT_EQ(viOpen(rm, resource, VI_EXCLUSIVE_LOCK, 0, &session), VI_SUCCESS);
    // From here on the sessions are reached through G(), and tests end with G().Ferme().
    G().Adopte(rm, session, freqMax, false);
}

// The same sessions taken as a model of another ceiling.
void Modele(double freqMax) {
    // Nothing is reopened, so the script keeps its writes and replies, and only the ceiling
    // changes. It needs a generator that has already been adopted.
    G().Adopte(G().instrument().resourceManager(), G().instrument().session(), freqMax, false);
}

// Runs the driver against a script instead of an instrument: messages sent are recorded in writes,
// and reads take the queued replies in order. A read with no reply left ends in VI_ERROR_TMO,
// which several tests use on purpose. The backend has to be registered before Adopte, because
// opening the resource needs it. TearDown closes the session first and only then puts the default
// backends back.
class Driver : public testing::Test {
protected:
    void SetUp() override {
        script_ = std::make_shared<Script>();
        // Leaves the script as the one backend that can answer for the resource.
        visa::clearBackends();
        visa::registerBackend(std::make_shared<ScriptBackend>(script_));
        Adopte(ScriptBackend::kResource, 25000000.0);
    }
    void TearDown() override {
        G().Ferme();
        visa::resetDefaultBackends();
    }
    // Queues one whole message. Tests must queue a reply before the call that reads it, and one
    // for each query the call makes.
    void reply(const std::string& text) { script_->replies.push_back(text); }
    std::shared_ptr<Script> script_;
};

// A call with the status and the exact messages it must produce, in order. An empty list of writes
// says that the call was refused before anything was sent.
struct Case {
    const char* what;
    std::function<int()> call;
    int status;
    std::vector<std::string> writes;
};

// Clears the recorded messages before each case but keeps the replies and the generator's state,
// so cases in one list run against the same session.
void runCases(Script& script, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        script.writes.clear();
        EXPECT_EQ(c.call(), c.status) << c.what;
        EXPECT_EQ(script.writes, c.writes) << c.what;
    }
}

}   // namespace

// Channel 0 is written C1 and channel 1 is C2. Each setter sends one line ended by a carriage
// return, with six decimals for reals and nine for delays. An out-of-range value returns -2, or -3
// for the symmetry, and sends nothing.
TEST_F(Driver, BasicWaveCommandsAndRangeChecks) {
    const double nan = std::nan("");
    // The bounds themselves are accepted: 0.000001 and 25000000 Hz, 20 V, 360 degrees, 2000 s. The
    // waveform number chooses the keyword and its limit: 4 sends STDEV and MEAN and takes 0.001,
    // which 0 refuses as an amplitude. Ordered comparisons with NaN are false, so a check that
    // only looks for values outside the bounds would let it through.
    runCases(*script_,
             {
                 {"wvtp", [] { return rq7310_ConfigMain(G(), 0, 2); }, 0, {"C1:BSWV WVTP,RAMP\r"}},
                 {"wvtp dc", [] { return rq7310_ConfigMain(G(), 1, 6); }, 0, {"C2:BSWV WVTP,DC\r"}},
                 {"wvtp 7", [] { return rq7310_ConfigMain(G(), 0, 7); }, -2, {}},
                 {"wvtp -1", [] { return rq7310_ConfigMain(G(), 0, -1); }, -2, {}},
                 {"out on", [] { return rq7310_MainOut(G(), 1, 1); }, 0, {"C2:OUTP ON\r"}},
                 {"out off", [] { return rq7310_MainOut(G(), 0, 0); }, 0, {"C1:OUTP OFF\r"}},
                 {"out 2", [] { return rq7310_MainOut(G(), 0, 2); }, -2, {}},
                 {"frq", [] { return rq7310_MainFreq(G(), 0, 1000); }, 0, {"C1:BSWV FRQ,1000.000000\r"}},
                 {"frq min", [] { return rq7310_MainFreq(G(), 0, 0.000001); }, 0, {"C1:BSWV FRQ,0.000001\r"}},
                 {"frq max", [] { return rq7310_MainFreq(G(), 1, 25000000); }, 0, {"C2:BSWV FRQ,25000000.000000\r"}},
                 {"frq low", [] { return rq7310_MainFreq(G(), 0, 0.0000005); }, -2, {}},
                 {"frq over 25M", [] { return rq7310_MainFreq(G(), 0, 30000000); }, -2, {}},
                 {"frq nan", [=] { return rq7310_MainFreq(G(), 0, nan); }, -2, {}},
                 {"stdev", [] { return rq7310_MainAmplitude(G(), 0, 4, 0.001); }, 0, {"C1:BSWV STDEV,0.001000\r"}},
                 {"stdev low", [] { return rq7310_MainAmplitude(G(), 0, 4, 0.0004); }, -2, {}},
                 {"amp low", [] { return rq7310_MainAmplitude(G(), 0, 0, 0.001); }, -2, {}},
                 {"amp", [] { return rq7310_MainAmplitude(G(), 1, 3, 20); }, 0, {"C2:BSWV AMP,20.000000\r"}},
                 {"amp high", [] { return rq7310_MainAmplitude(G(), 0, 0, 20.01); }, -2, {}},
                 {"mean", [] { return rq7310_MainOffset(G(), 0, 4, -1.5); }, 0, {"C1:BSWV MEAN,-1.500000\r"}},
                 {"ofst", [] { return rq7310_MainOffset(G(), 1, 0, 10); }, 0, {"C2:BSWV OFST,10.000000\r"}},
                 {"ofst high", [] { return rq7310_MainOffset(G(), 0, 0, 10.5); }, -2, {}},
                 {"sym", [] { return rq7310_MainSym(G(), 0, 2, 50); }, 0, {"C1:BSWV SYM,50.000000\r"}},
                 {"duty square", [] { return rq7310_MainSym(G(), 0, 1, 25); }, 0, {"C1:BSWV DUTY,25.000000\r"}},
                 {"duty pulse", [] { return rq7310_MainSym(G(), 1, 3, 0); }, 0, {"C2:BSWV DUTY,0.000000\r"}},
                 {"sym sine", [] { return rq7310_MainSym(G(), 0, 0, 50); }, -2, {}},
                 {"sym 101", [] { return rq7310_MainSym(G(), 0, 2, 101); }, -3, {}},
                 {"phse", [] { return rq7310_MainPhase(G(), 0, 90); }, 0, {"C1:BSWV PHSE,90.000000\r"}},
                 {"phse 360", [] { return rq7310_MainPhase(G(), 1, 360); }, 0, {"C2:BSWV PHSE,360.000000\r"}},
                 {"phse 361", [] { return rq7310_MainPhase(G(), 0, 361); }, -2, {}},
                 {"dly", [] { return rq7310_MainDelay(G(), 0, 0.001); }, 0, {"C1:BSWV DLY,0.001000000\r"}},
                 {"dly max", [] { return rq7310_MainDelay(G(), 1, 2000); }, 0, {"C2:BSWV DLY,2000.000000000\r"}},
                 {"dly over", [] { return rq7310_MainDelay(G(), 0, 2000.5); }, -2, {}},
                 {"dly negative", [] { return rq7310_MainDelay(G(), 0, -0.1); }, -2, {}},
             });
    // The frequency refused above is now accepted: the ceiling comes from the adopted model and is
    // not fixed in the command.
    Modele(50000000.0);
    runCases(*script_, {{"frq 30M on RQ7320",
                         [] { return rq7310_MainFreq(G(), 0, 30000000); },
                         0,
                         {"C1:BSWV FRQ,30000000.000000\r"}}});
}

// One call sends two messages, the waveform with all its settings and then the output state. The
// refusal codes -1 to -8 follow the order of the arguments: channel, waveform, frequency,
// amplitude, offset, phase, symmetry, output.
TEST_F(Driver, SendSetupLinesAndChecks) {
    // The waveform decides which settings are sent. Square and pulse end with DUTY and ramp with
    // SYM, and those lines carry a carriage return; the others end without one. For a pulse the
    // phase argument is a delay in seconds, so its limit is 2000 instead of 360. Symmetry is
    // checked even for a sine, which does not send it. In the last row everything after the
    // channel is wrong, and the waveform, checked first, gives -2.
    runCases(
        *script_,
        {
            {"sine: no line end",
             [] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, 0, 90, 50, 1); },
             0,
             {"C1:BSWV WVTP,SINE,FRQ,1000.000000,AMP,2.000000,OFST,0.000000,PHSE,90.000000", "C1:OUTP ON\r"}},
            {"square: DUTY",
             [] { return rq7310_SendSetup(G(), 1, 1, 5000, 1, -0.5, 0, 25, 0); },
             0,
             {"C2:BSWV WVTP,SQUARE,FRQ,5000.000000,AMP,1.000000,OFST,-0.500000,PHSE,0.000000,DUTY,25.000000\r",
              "C2:OUTP OFF\r"}},
            {"ramp: SYM",
             [] { return rq7310_SendSetup(G(), 0, 2, 10, 4, 1, 180, 75, 0); },
             0,
             {"C1:BSWV WVTP,RAMP,FRQ,10.000000,AMP,4.000000,OFST,1.000000,PHSE,180.000000,SYM,75.000000\r",
              "C1:OUTP OFF\r"}},
            {"pulse: delay as DLY",
             [] { return rq7310_SendSetup(G(), 0, 3, 1000, 2, 0, 0.0015, 20, 1); },
             0,
             {"C1:BSWV WVTP,PULSE,FRQ,1000.000000,AMP,2.000000,OFST,0.000000,DLY,0.001500000,DUTY,20.000000\r",
              "C1:OUTP ON\r"}},
            {"noise: STDEV MEAN",
             [] { return rq7310_SendSetup(G(), 1, 4, 1, 0.001, 0.2, 0, 0, 1); },
             0,
             {"C2:BSWV WVTP,NOISE,FRQ,1.000000,STDEV,0.001000,MEAN,0.200000,PHSE,0.000000", "C2:OUTP ON\r"}},
            {"arb",
             [] { return rq7310_SendSetup(G(), 0, 5, 100, 3, 0, 45, 0, 0); },
             0,
             {"C1:BSWV WVTP,ARB,FRQ,100.000000,AMP,3.000000,OFST,0.000000,PHSE,45.000000", "C1:OUTP OFF\r"}},
            {"dc",
             [] { return rq7310_SendSetup(G(), 0, 6, 100, 3, 2, 0, 0, 0); },
             0,
             {"C1:BSWV WVTP,DC,FRQ,100.000000,AMP,3.000000,OFST,2.000000,PHSE,0.000000", "C1:OUTP OFF\r"}},
            {"channel", [] { return rq7310_SendSetup(G(), 2, 0, 1000, 2, 0, 0, 50, 0); }, -1, {}},
            {"waveform", [] { return rq7310_SendSetup(G(), 0, 7, 1000, 2, 0, 0, 50, 0); }, -2, {}},
            {"frequency", [] { return rq7310_SendSetup(G(), 0, 0, 26e6, 2, 0, 0, 50, 0); }, -3, {}},
            {"amplitude", [] { return rq7310_SendSetup(G(), 0, 0, 1000, 0.001, 0, 0, 50, 0); }, -4, {}},
            {"noise amplitude", [] { return rq7310_SendSetup(G(), 0, 4, 1000, 0.0001, 0, 0, 50, 0); }, -4, {}},
            {"offset", [] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, -11, 0, 50, 0); }, -5, {}},
            {"phase", [] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, 0, 400, 50, 0); }, -6, {}},
            {"pulse delay", [] { return rq7310_SendSetup(G(), 0, 3, 1000, 2, 0, 2001, 50, 0); }, -6, {}},
            {"symmetry", [] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, 0, 0, 100.5, 0); }, -7, {}},
            {"output", [] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, 0, 0, 50, 2); }, -8, {}},
            {"first failing check wins", [] { return rq7310_SendSetup(G(), 0, 9, -1, 0, 99, 999, 999, 5); }, -2, {}},
        });
}

// A value that is not finite must be stopped before it is formatted into a command. Being finite
// is not enough either: 1e308 written without an exponent takes 309 digits before the decimal
// point.
TEST_F(Driver, RealsThatAreNotFiniteOrHugeSendNothing) {
    const double inf = HUGE_VAL, nan = std::nan("");
    // The values of a modulation that is switched off are not looked at, since only STATE,OFF is
    // sent. In the other rows the refusal comes before the first message, so no STATE,ON goes out
    // ahead of a bad parameter.
    runCases(
        *script_,
        {
            {"frequency nan", [=] { return rq7310_MainFreq(G(), 0, nan); }, -2, {}},
            {"amplitude inf", [=] { return rq7310_MainAmplitude(G(), 0, 0, inf); }, -2, {}},
            {"setup frequency inf", [=] { return rq7310_SendSetup(G(), 0, 0, inf, 2, 0, 0, 50, 0); }, -3, {}},
            {"setup offset nan", [=] { return rq7310_SendSetup(G(), 0, 0, 1000, 2, nan, 0, 50, 0); }, -5, {}},
            {"AM depth nan", [=] { return rq7310_setModulation(G(), 0, 1, nan, 100, 1, 0, 0); }, -2, {}},
            {"FM deviation inf", [=] { return rq7310_setModulation(G(), 0, 4, 50, 100, inf, 0, 0); }, -2, {}},
            {"modulation off ignores its values",
             [=] { return rq7310_setModulation(G(), 0, 0, nan, inf, nan, 0, 0); },
             0,
             {"C1:MDWV STATE,OFF\r"}},
            {"sweep stop inf", [=] { return rq7310_setSweep(G(), 0, 1, inf, 1, 0, 0, 0, 0); }, -2, {}},
            {"sweep start of 309 digits", [=] { return rq7310_setSweep(G(), 0, 1e308, 10, 1, 0, 0, 0, 0); }, -2, {}},
            {"burst period nan", [=] { return rq7310_setBurst(G(), 0, 0, nan, 0, 0, 0, 1); }, -2, {}},
            {"burst phase -inf", [=] { return rq7310_setBurst(G(), 0, 1, 0.01, -inf, 0, 0, 1); }, -2, {}},
            {"store frequency inf", [=] { return rq7310_ArbStores(G(), 1, "w", Trace(), inf, 1, 0); }, -2, {}},
            {"store offset nan", [=] { return rq7310_ArbStores(G(), 1, "w", Trace(), 1000, 1, nan); }, -2, {}},
        });
}

// Turning a modulation on takes two messages, STATE,ON and then the parameters of its type. A
// sweep or a burst puts its state and parameters in one line.
TEST_F(Driver, ModeCommands) {
    // Each modulation sends just what it uses: DSBAM has no depth, ASK and FSK have no shape, so
    // the shapes 9 and -1 pass there while 7 is refused for AM. PM sends the depth argument under
    // DEVI. In a burst one argument serves two purposes: gated it is the polarity, 0 or 1, and in
    // N-cycle mode the trigger source, where 2 means MAN. Waveform indexes run from 2 to 59,
    // stores from 1 to 10.
    runCases(
        *script_,
        {
            {"mod off", [] { return rq7310_setModulation(G(), 0, 0, 50, 100, 10, 0, 0); }, 0, {"C1:MDWV STATE,OFF\r"}},
            {"am",
             [] { return rq7310_setModulation(G(), 0, 1, 80, 100, 10, 1, 1); },
             0,
             {"C1:MDWV STATE,ON\r", "C1:MDWV AM,DEPTH,80.000000,FRQ,100.000000,MDSP,SQUARE,SRC,EXT\r"}},
            {"dsbam",
             [] { return rq7310_setModulation(G(), 1, 2, 80, 100, 10, 2, 0); },
             0,
             {"C2:MDWV STATE,ON\r", "C2:MDWV DSBAM,FRQ,100.000000,MDSP,TRIANGLE,SRC,INT\r"}},
            {"ask",
             [] { return rq7310_setModulation(G(), 0, 3, 80, 50, 10, 9, 1); },
             0,
             {"C1:MDWV STATE,ON\r", "C1:MDWV ASK,KFRQ,50.000000,SRC,EXT\r"}},
            {"fm: deviation",
             [] { return rq7310_setModulation(G(), 0, 4, 80, 100, 1000, 3, 0); },
             0,
             {"C1:MDWV STATE,ON\r", "C1:MDWV FM,FRQ,100.000000,DEVI,1000.000000,MDSP,UPRAMP,SRC,INT\r"}},
            {"fsk",
             [] { return rq7310_setModulation(G(), 0, 5, 80, 10, 2000, -1, 0); },
             0,
             {"C1:MDWV STATE,ON\r", "C1:MDWV FSK,KFRQ,10.000000,HFRQ,2000.000000,SRC,INT\r"}},
            {"pm: depth",
             [] { return rq7310_setModulation(G(), 0, 6, 90, 100, 1000, 6, 0); },
             0,
             {"C1:MDWV STATE,ON\r", "C1:MDWV PM,DEVI,90.000000,FRQ,100.000000,MDSP,ARB,SRC,INT\r"}},
            {"mod type 7", [] { return rq7310_setModulation(G(), 0, 7, 0, 0, 0, 0, 0); }, -2, {}},
            {"mod shape 7", [] { return rq7310_setModulation(G(), 0, 1, 0, 0, 0, 7, 0); }, -2, {}},
            {"mod source 3", [] { return rq7310_setModulation(G(), 0, 1, 0, 0, 0, 0, 3); }, -2, {}},
            {"sweep",
             [] { return rq7310_setSweep(G(), 0, 100, 1000, 2.5, 2, 1, 1, 1); },
             0,
             {"C1:SWWV STATE,ON,TIME,2.500000,STOP,1000.000000,START,100.000000,TRSR,MAN,TRMD,ON,SWMD,LOG,DIR,DOWN\r"}},
            {"sweep law 2", [] { return rq7310_setSweep(G(), 0, 100, 1000, 2.5, 0, 0, 2, 0); }, -2, {}},
            {"trig sweep", [] { return rq7310_trigSweep(G(), 1); }, 0, {"C2:SWWV MTRIG,ON\r"}},
            {"sweep off", [] { return rq7310_offSweep(G(), 1); }, 0, {"C2:SWWV STATE,OFF\r"}},
            {"burst gated",
             [] { return rq7310_setBurst(G(), 0, 1, 0.01, 90, 1, 2, 5); },
             0,
             {"C1:BTWV STATE,ON,GATE_NCYC,GATE,STPS,90.000000,PLRT,NEG\r"}},
            {"burst ncyc",
             [] { return rq7310_setBurst(G(), 1, 0, 0.0000025, 0, 2, 2, 5); },
             0,
             {"C2:BTWV STATE,ON,GATE_NCYC,NCYC,STPS,0.000000,PRD,0.000002500,TRSR,MAN,TRMD,FALL,TIME,5\r"}},
            {"burst polarity 2", [] { return rq7310_setBurst(G(), 0, 1, 0.01, 0, 2, 0, 1); }, -2, {}},
            {"burst mode 2", [] { return rq7310_setBurst(G(), 0, 2, 0.01, 0, 0, 0, 1); }, -2, {}},
            {"trig burst", [] { return rq7310_trigBurst(G(), 0); }, 0, {"C1:BTWV MTRIG,ON\r"}},
            {"burst off", [] { return rq7310_offBurst(G(), 0); }, 0, {"C1:BTWV STATE,OFF\r"}},
            {"arb select", [] { return rq7310_ArbSelect(G(), 1, 59); }, 0, {"C2:ARWV INDEX,59\r"}},
            {"arb select 2", [] { return rq7310_ArbSelect(G(), 0, 2); }, 0, {"C1:ARWV INDEX,2\r"}},
            {"arb select 1", [] { return rq7310_ArbSelect(G(), 0, 1); }, -2, {}},
            {"arb select 60", [] { return rq7310_ArbSelect(G(), 0, 60); }, -2, {}},
            {"store 0", [] { return rq7310_ArbStores(G(), 0, "x", Trace(), 1, 1, 0); }, -1, {}},
            {"store 11", [] { return rq7310_ArbStores(G(), 11, "x", Trace(), 1, 1, 0); }, -1, {}},
            {"recall 0", [] { return rq7310_ArbRead(G(), 0, Trace()); }, -1, {}},
            {"recall 11", [] { return rq7310_ArbRead(G(), 11, Trace()); }, -1, {}},
        });
}

// The channels are 0 and 1, and both 2 and -1 are refused. For the functions that read settings,
// the empty list of writes shows that not even the query was sent.
TEST_F(Driver, ChannelTwoIsRefusedEverywhere) {
    // One integer and one real stand in for all the results, since a refused call has nothing to
    // give and they are not read afterwards.
    int i;
    double d;
    runCases(*script_,
             {
                 {"Setup", [&] { return rq7310_Setup(G(), 2, &i, &d, &i, &d, &d, &d, &d, &i); }, -1, {}},
                 {"ConfigMain", [] { return rq7310_ConfigMain(G(), 2, 0); }, -1, {}},
                 {"MainOut", [] { return rq7310_MainOut(G(), 2, 0); }, -1, {}},
                 {"MainFreq", [] { return rq7310_MainFreq(G(), 2, 1000); }, -1, {}},
                 {"MainAmplitude", [] { return rq7310_MainAmplitude(G(), 2, 0, 1); }, -1, {}},
                 {"MainOffset", [] { return rq7310_MainOffset(G(), 2, 0, 0); }, -1, {}},
                 {"MainSym", [] { return rq7310_MainSym(G(), 2, 1, 50); }, -1, {}},
                 {"MainPhase", [] { return rq7310_MainPhase(G(), 2, 0); }, -1, {}},
                 {"MainDelay", [] { return rq7310_MainDelay(G(), -1, 0); }, -1, {}},
                 {"getModulation", [&] { return rq7310_getModulation(G(), 2, &i, &d, &d, &d, &i, &i); }, -1, {}},
                 {"setModulation", [] { return rq7310_setModulation(G(), 2, 0, 0, 0, 0, 0, 0); }, -1, {}},
                 {"getSweep", [&] { return rq7310_getSweep(G(), 2, &i, &d, &d, &d, &i, &i, &i, &i); }, -1, {}},
                 {"setSweep", [] { return rq7310_setSweep(G(), 2, 1, 2, 1, 0, 0, 0, 0); }, -1, {}},
                 {"trigSweep", [] { return rq7310_trigSweep(G(), 2); }, -1, {}},
                 {"offSweep", [] { return rq7310_offSweep(G(), 2); }, -1, {}},
                 {"getBurst", [&] { return rq7310_getBurst(G(), 2, &i, &i, &d, &d, &i, &i, &i); }, -1, {}},
                 {"setBurst", [] { return rq7310_setBurst(G(), 2, 0, 1, 0, 0, 0, 1); }, -1, {}},
                 {"trigBurst", [] { return rq7310_trigBurst(G(), 2); }, -1, {}},
                 {"offBurst", [] { return rq7310_offBurst(G(), -1); }, -1, {}},
                 {"ArbSelect", [] { return rq7310_ArbSelect(G(), 2, 2); }, -1, {}},
             });
}

// ---------------------------------------------------------------- reply parsing

namespace {

// The results of one read. They start at -1, which no expected result below uses, so a field the
// parser leaves unwritten shows up in the comparison.
struct Standard {
    int waveform = -1, unit = -1, output = -1;
    double frequency = -1, amplitude = -1, offset = -1, phase = -1, symmetry = -1;
};

// The status of the last setup().
int status = 0;

// Returns the values and leaves the status in the variable above, where the next call overwrites
// it. The generator is asked twice, so two replies have to be queued beforehand, the waveform's
// and the output's.
Standard setup(int channel = 0) {
    Standard s;
    status = rq7310_Setup(G(), channel, &s.waveform, &s.frequency, &s.unit, &s.amplitude, &s.offset, &s.phase,
                          &s.symmetry, &s.output);
    return s;
}

}   // namespace

TEST_F(Driver, SetupParsesValuesWithUnits) {
    // Several keys share letters: AMP also ends RAMP. The number after a key stops at its unit, so
    // 0V reads as 0.
    reply("C2:BSWV WVTP,RAMP,FRQ,1000HZ,PERI,0.001S,AMP,2V,OFST,0V,PHSE,0,SYM,50\n");
    reply("C2:OUTP ON,LOAD,HZ,PLRT,NOR\n");
    Standard s = setup(1);
    EXPECT_EQ(script_->writes, (std::vector<std::string>{"C2:BSWV?\r", "C2:OUTP?\r"}));
    EXPECT_EQ(s.waveform, 2);
    // 1000 Hz is given as 1.0 with unit 4, the number and the unit in which it is shown.
    EXPECT_DOUBLE_EQ(s.frequency, 1.0);
    EXPECT_EQ(s.unit, 4);
    EXPECT_DOUBLE_EQ(s.amplitude, 2.0);   // not the AMP inside RAMP
    EXPECT_DOUBLE_EQ(s.offset, 0.0);
    EXPECT_DOUBLE_EQ(s.phase, 0.0);
    EXPECT_DOUBLE_EQ(s.symmetry, 50.0);
    EXPECT_EQ(s.output, 1);
    EXPECT_EQ(status, 0);

    // A pulse fills the common fields from other keys: its delay goes into the phase and its duty
    // into the symmetry. WIDTH lies between them in the reply and must not be taken for either.
    reply("C1:BSWV WVTP,PULSE,FRQ,2000HZ,AMP,4V,OFST,1V,DUTY,30,WIDTH,0.00015S,DLY,0.001S\n");
    reply("C1:OUTP OFF,LOAD,HZ,PLRT,NOR\n");
    s = setup();
    EXPECT_EQ(s.waveform, 3);
    EXPECT_DOUBLE_EQ(s.phase, 0.001);   // the pulse delay
    EXPECT_DOUBLE_EQ(s.symmetry, 30.0);
    EXPECT_EQ(s.output, 0);

    // Missing keys are not an error: the values are 0, the unit is the one for hertz, and the
    // status stays 0.
    reply("C1:BSWV WVTP,NOISE\n");   // no STDEV, no MEAN, no FRQ
    reply("C1:OUTP OFF\n");
    s = setup();
    EXPECT_EQ(s.waveform, 4);
    EXPECT_DOUBLE_EQ(s.amplitude, 0.0);
    EXPECT_DOUBLE_EQ(s.offset, 0.0);
    EXPECT_DOUBLE_EQ(s.frequency, 0.0);
    EXPECT_EQ(s.unit, 3);
    EXPECT_EQ(status, 0);

    // The first reply is good, yet its SQUARE and 5 Hz are not reported: when either query fails,
    // the defaults replace the whole result and the status tells why.
    reply("C1:BSWV WVTP,SQUARE,FRQ,5HZ\n");   // the OUTP query finds no reply: defaults
    s = setup();
    EXPECT_EQ(s.waveform, 0);
    EXPECT_DOUBLE_EQ(s.frequency, 0.0);
    EXPECT_EQ(status, VI_ERROR_TMO);

    // Keys and waveform names are recognised in lower case too. For noise, STDEV fills the
    // amplitude and MEAN the offset.
    reply("c1:bswv wvtp,noise,stdev,0.25v,mean,-0.5v\n");
    reply("C1:OUTP ON\n");
    s = setup();
    EXPECT_EQ(s.waveform, 4);
    EXPECT_DOUBLE_EQ(s.amplitude, 0.25);
    EXPECT_DOUBLE_EQ(s.offset, -0.5);

    // What is left of an oversized message must be read and dropped. Otherwise the remainder would
    // be taken for the answer to the next query, and later replies would be one step behind.
    reply(std::string(300, 'A'));   // longer than the read, and no reply to C1:BSWV?
    s = setup();
    EXPECT_EQ(s.waveform, 0);
    EXPECT_EQ(s.output, 0);
    EXPECT_EQ(status, VI_ERROR_TMO);
    EXPECT_TRUE(script_->replies.empty());   // read to its end
}

// The units go from 1 to 5 for µHz, mHz, Hz, kHz and MHz, and the largest one that leaves a number
// of at least 1 is chosen: 999.9 stays in hertz, 1000 becomes 1 kHz, 0.001 becomes 1 mHz. Below 1
// µHz there is no smaller unit, so 5e-07 becomes 0.5 µHz.
TEST_F(Driver, SetupFrequencyUnits) {
    struct {
        const char* frq;
        double value;
        int unit;
    } cases[] = {{"1000", 1, 4},      {"999.9", 999.9, 3},    {"0.0005", 500, 1}, {"0.5", 500, 2},  {"0.001", 1, 2},
                 {"2500000", 2.5, 5}, {"999999", 999.999, 4}, {"1", 1, 3},        {"5e-07", 0.5, 1}};
    for (auto& c : cases) {
        // Both replies are queued on each pass; without the second the call would time out and
        // return defaults.
        reply(std::string("C1:BSWV WVTP,SINE,FRQ,") + c.frq + "HZ,AMP,1V\n");
        reply("C1:OUTP OFF\n");
        Standard s = setup();
        // Scaling by a power of ten may round, hence a tolerance for the number and an exact match
        // for the unit.
        EXPECT_NEAR(s.frequency, c.value, 1e-9) << c.frq;
        EXPECT_EQ(s.unit, c.unit) << c.frq;
    }
}

TEST_F(Driver, ModulationReplies) {
    int type, shape, source;
    double depth, frequency, deviation;
    // Writes into the variables above, which keep their last values between calls. Each check
    // therefore needs its reply queued and a new get().
    auto get = [&] { return rq7310_getModulation(G(), 0, &type, &depth, &frequency, &deviation, &shape, &source); };

    reply("C1:MDWV STATE,OFF,AM,FRQ,500HZ\n");
    get();
    EXPECT_EQ(script_->writes.back(), "C1:MDWV?\r");
    // With the state off the rest of the reply is ignored: the frequency is the default of 1, not
    // the 500 that was sent.
    EXPECT_EQ(type, 0);
    EXPECT_DOUBLE_EQ(frequency, 1.0);
    EXPECT_DOUBLE_EQ(deviation, 1.0);

    reply("C1:MDWV STATE,ON,FSK,KFRQ,200HZ,HFRQ,3000HZ,SRC,EXT\n");
    get();
    EXPECT_EQ(type, 5);
    // KFRQ and HFRQ both end in FRQ, so the two frequencies must be told apart by the whole key.
    EXPECT_DOUBLE_EQ(frequency, 200.0);    // the key frequency
    EXPECT_DOUBLE_EQ(deviation, 3000.0);   // the hop frequency
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(source, 1);

    // Here the depth comes last, unlike in the command that sets it: fields are found by key, not
    // by position. DNRAMP also contains AM and RAMP, and must be read as shape 4.
    reply("C1:MDWV STATE,ON,AM,MDSP,DNRAMP,SRC,INT,FRQ,100HZ,DEPTH,80\n");
    get();
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(depth, 80.0);
    EXPECT_DOUBLE_EQ(frequency, 100.0);
    EXPECT_EQ(shape, 4);
    EXPECT_EQ(source, 0);

    reply("C1:MDWV STATE,ON,PM,MDSP,SINE,SRC,INT,FRQ,10HZ,DEVI,45\n");
    get();
    EXPECT_EQ(type, 6);
    // PM gives its depth under DEVI. The value goes into the depth, and the deviation keeps its
    // default of 1.
    EXPECT_DOUBLE_EQ(depth, 45.0);
    EXPECT_DOUBLE_EQ(deviation, 1.0);

    reply("C1:MDWV STATE,ON,FM,MDSP,NOISE,SRC,EXT,FRQ,10HZ,DEVI,450HZ\n");
    get();
    EXPECT_EQ(type, 4);
    // For FM the same key DEVI is the frequency deviation, so the type has to be known before this
    // field is stored.
    EXPECT_DOUBLE_EQ(deviation, 450.0);
    EXPECT_EQ(shape, 5);
}

// The numbers are those setSweep takes: source 2 is MAN, law 1 is LOG, direction 1 is DOWN.
// Settings read from the generator can thus be sent back as they are.
TEST_F(Driver, SweepReplies) {
    int state, source, trigger, law, direction;
    double start, stop, time;
    auto get = [&] {
        return rq7310_getSweep(G(), 1, &state, &start, &stop, &time, &source, &trigger, &law, &direction);
    };

    reply("C2:SWWV STATE,ON,TIME,2S,STOP,500HZ,START,50HZ,TRSR,MAN,TRMD,ON,SWMD,LOG,DIR,DOWN\n");
    get();
    EXPECT_EQ(script_->writes.back(), "C2:SWWV?\r");
    EXPECT_EQ(state, 1);
    EXPECT_DOUBLE_EQ(time, 2.0);
    EXPECT_DOUBLE_EQ(stop, 500.0);
    EXPECT_DOUBLE_EQ(start, 50.0);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(trigger, 1);
    EXPECT_EQ(law, 1);
    EXPECT_EQ(direction, 1);

    // A sweep that is off reads as 0 in every field, although the reply still carries its times
    // and frequencies.
    reply("C2:SWWV STATE,OFF,TIME,2S,STOP,500HZ,START,50HZ,TRSR,EXT,SWMD,LOG,DIR,DOWN\n");
    get();
    EXPECT_EQ(state + source + trigger + law + direction, 0);
    EXPECT_EQ(start + stop + time, 0.0);
}

TEST_F(Driver, BurstReplies) {
    int state, mode, sop, trigger, cycles;
    double period, phase;
    auto get = [&] { return rq7310_getBurst(G(), 0, &state, &mode, &period, &phase, &sop, &trigger, &cycles); };

    // The key GATE_NCYC contains both mode names, so the mode has to be taken from the value after
    // its comma. In N-cycle mode sop holds the trigger source, here 1 for EXT, and TIME is the
    // number of cycles.
    reply("C1:BTWV STATE,ON,PRD,0.5S,STPS,30,TRSR,EXT,TRMD,FALL,TIME,7,GATE_NCYC,NCYC\n");
    get();
    EXPECT_EQ(script_->writes.back(), "C1:BTWV?\r");
    EXPECT_EQ(state, 1);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(period, 0.5);
    EXPECT_DOUBLE_EQ(phase, 30.0);
    EXPECT_EQ(sop, 1);
    EXPECT_EQ(trigger, 2);
    EXPECT_EQ(cycles, 7);

    // A gated reply keeps its polarity even when it carries N-cycle fields.
    reply("C1:BTWV STATE,ON,GATE_NCYC,GATE,STPS,0,PLRT,NEG,PRD,0.5S,TRSR,MAN,TRMD,RISE,TIME,3\n");
    get();
    EXPECT_EQ(mode, 1);
    // In gated mode the same variable is the polarity: 1 for NEG. Reading TRSR,MAN instead would
    // give 2. The period, trigger and cycles of the reply are left at 0.
    EXPECT_EQ(sop, 1);
    EXPECT_DOUBLE_EQ(period, 0.0);
    EXPECT_EQ(trigger, 0);
    EXPECT_EQ(cycles, 0);

    // As for a sweep, a burst that is off reports zeros and ignores the period in the reply.
    reply("C1:BTWV STATE,OFF,PRD,0.5S\n");
    get();
    EXPECT_EQ(state + mode + sop + trigger + cycles, 0);
    EXPECT_EQ(period + phase, 0.0);
}

TEST_F(Driver, StoreNames) {
    // A reference, so it shows the list as each later call leaves it.
    const std::vector<std::string>& names = G().NomARB;
    // Starts from a full list to show that each read replaces it and does not add to it or keep
    // its tail.
    G().NomARB.assign(10, "old");
    reply("STL M2, StairUp, M50, EMPTY\n");   // "M5" once: no name
    EXPECT_EQ(rq7310_ArbName(G()), 0);
    EXPECT_EQ(script_->writes.back(), "STL?\r");
    EXPECT_TRUE(names.empty());
    // A position past the end of the list gives a null pointer, which callers have to expect.
    EXPECT_EQ(G().NomStock(0), nullptr);

    std::string list = "STL M2, StairUp, M5, Trapezia";
    // The ten user stores are M50 to M59, and they follow the plain M5 entry, whose text also
    // begins each of their labels.
    for (int i = 50; i <= 59; ++i) list += ", M" + std::to_string(i) + ", name" + std::to_string(i);
    list.back() = 'X';   // last name "name5X"
    reply(list + "\n");
    rq7310_ArbName(G());
    ASSERT_EQ(names.size(), 10u);
    // The list keeps the order of the stores: index 0 is M50 and index 9 is M59.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(names[i], "name" + std::to_string(50 + i));
    EXPECT_EQ(names[9], "name5X");   // line feed removed

    reply("STL M5, X, M50, " + std::string(40, 'L') + ", M51, EMPTY\n");
    rq7310_ArbName(G());
    ASSERT_EQ(names.size(), 2u);
    // A name of 40 letters is cut to 29. EMPTY is not treated specially here and is kept as a name
    // like any other.
    EXPECT_EQ(names[0], std::string(29, 'L'));
    EXPECT_STREQ(G().NomStock(1), "EMPTY");
    EXPECT_EQ(G().NomStock(2), nullptr);

    script_->writes.clear();
    EXPECT_EQ(rq7310_ArbName(G()), VI_ERROR_TMO);   // no reply: the list is forgotten
    EXPECT_TRUE(names.empty());
}

// The upload is one message: a text header, then 16384 words of two bytes, 32768 bytes in all.
// Points are truncated and cut to 14 bits on the way without being limited first.
TEST_F(Driver, UploadBytes) {
    // Fills the trace with -1, whose word 0x3FFF has no zero byte, so the special points and the
    // last word are easy to tell from a gap.
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = -1;
    Trace()[1] = 8191;
    Trace()[2] = -8192;
    Trace()[3] = 2.9;
    Trace()[4] = -2.9;
    Trace()[5] = 8192;   // out of range: low 14 bits only
    Trace()[6] = std::nan("");
    ASSERT_EQ(rq7310_ArbStores(G(), 1, "wave", Trace(), 1000, 2, 0), 0);
    ASSERT_EQ(script_->writes.size(), 1u);
    const std::string& w = script_->writes[0];
    const std::string header =
        "WVDT M50,WVNM,wave,TYPE,5,LENGTH,32KB,FREQ,1000.000000,AMPL,2.000000,OFST,0.000000,PHASE,0.0,WAVEDATA,";
    ASSERT_EQ(w.size(), header.size() + 32768);
    EXPECT_EQ(w.substr(0, header.size()), header);
    // The two bytes of point i, low byte first. The length is given because a word may contain
    // zero bytes.
    auto word = [&](int i) { return std::string(w.data() + header.size() + 2 * i, 2); };
    EXPECT_EQ(word(0), "\xFF\x3F");
    EXPECT_EQ(word(1), "\xFF\x1F");
    // Written with an explicit length, since a zero byte would otherwise end the literal. -8192
    // keeps the bits 0x2000, the same as 8192 for point 5: the wire cannot tell them apart.
    EXPECT_EQ(word(2), std::string("\x00\x20", 2));
    EXPECT_EQ(word(3), std::string("\x02\x00", 2));
    // -2.9 is truncated to -2, and its low 14 bits are 0x3FFE.
    EXPECT_EQ(word(4), "\xFE\x3F");
    EXPECT_EQ(word(5), std::string("\x00\x20", 2));
    EXPECT_EQ(word(6), std::string("\x00\x00", 2));
    // The last point must be there too, right at the end of the message.
    EXPECT_EQ(word(16383), "\xFF\x3F");

    // Store 10 is M59; a name too long for the 200-byte header is cut.
    script_->writes.clear();
    // The extreme settings 25 MHz, 20 V and -10 V are accepted. The 300-letter name has to give
    // way to the fields after it: cutting the header's end instead would lose WAVEDATA, and the
    // data could no longer be found.
    ASSERT_EQ(rq7310_ArbStores(G(), 10, std::string(300, 'n').c_str(), Trace(), 25000000, 20, -10), 0);
    const std::string& l = script_->writes[0];
    // Adds the 9 characters of the marker to reach the first data byte. The search meets the
    // marker in the header before it gets to the binary data.
    size_t end = l.find("WAVEDATA,") + 9;
    EXPECT_EQ(end, 200u);
    EXPECT_EQ(l.size(), 200u + 32768);
    EXPECT_EQ(l.rfind("WVDT M59,WVNM,nnn", 0), 0u);
}

// Decoding keeps the low 14 bits of each word and reads bit 13 as the sign, whatever the two bits
// above hold. So 0x3FFF, 0xFFFF and 0x7FFF all give -1, 0xE000 gives -8192 and 0x8000 gives 0.
TEST_F(Driver, DownloadDecodesFourteenBitCodes) {
    auto block = [](const std::string& header, size_t words) {
        std::string b = header;
        for (size_t i = 0; i < words; ++i) {
            // sign-extended (0xFFFF, 0xE000) and stray top bits (0x8000, 0x7FFF) as well as plain codes
            uint16_t w = i == 0   ? 0x2000
                         : i == 1 ? 0x1FFF
                         : i == 2 ? 0x3FFF
                         : i == 4 ? 0xFFFF
                         : i == 5 ? 0xE000
                         : i == 6 ? 0x8000
                         : i == 7 ? 0x7FFF
                                  : static_cast<uint16_t>(i);
            // The braces append exactly two characters, low byte first, even when one of them is
            // zero.
            b += {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
        }
        return b;
    };
    // The words past the special ones count up with the index, so a shift in the block would show
    // at point 3 or at the last one.
    reply(block("WVDT M59,WVNM,x,TYPE,5,LENGTH,32KB,FREQ,1,AMPL,1,OFST,0,PHASE,0.0,WAVEDATA,", 16384));
    ASSERT_EQ(rq7310_ArbRead(G(), 10, Trace()), 0);
    EXPECT_EQ(script_->writes.back(), "WVDT M59?\r");
    EXPECT_EQ(Trace()[0], -8192);
    EXPECT_EQ(Trace()[1], 8191);
    EXPECT_EQ(Trace()[2], -1);
    EXPECT_EQ(Trace()[3], 3);
    EXPECT_EQ(Trace()[4], -1);
    EXPECT_EQ(Trace()[5], -8192);
    EXPECT_EQ(Trace()[6], 0);
    EXPECT_EQ(Trace()[7], -1);
    // The word there is 16383 = 0x3FFF. Bit 13 is set, so 16384 is subtracted and -1 remains.
    EXPECT_EQ(Trace()[16383], 16383 - 16384);
    for (int i = 0; i < NB_POINTS; ++i) ASSERT_TRUE(Trace()[i] >= -8192 && Trace()[i] <= 8191) << i;

    // A marker value to show that a failed download leaves the trace as it was, checked after the
    // three failures below.
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = 7;
    reply("WVDT M50,WVNM,x,TYPE,5\n");   // no WAVEDATA
    EXPECT_EQ(rq7310_ArbRead(G(), 1, Trace()), RQ7310_ERR_NO_WAVEDATA);
    // 16000 words are 32000 bytes, fewer than the 32768 needed. The block is refused as a whole
    // rather than filling part of the trace.
    reply(block("WVDT M50,WAVEDATA,", 16000));   // short
    EXPECT_EQ(rq7310_ArbRead(G(), 1, Trace()), RQ7310_ERR_NO_WAVEDATA);
    // With no reply at all the status is the timeout of the read, so a caller can tell silence
    // from an answer without data.
    EXPECT_EQ(rq7310_ArbRead(G(), 1, Trace()), VI_ERROR_TMO);   // nothing came
    for (int i = 0; i < NB_POINTS; ++i) ASSERT_EQ(Trace()[i], 7) << i;
}

// Replies made of keyword fragments, cut anywhere: every search and number read stays inside
// the bytes received (run under AddressSanitizer to see it).
TEST_F(Driver, ArbitraryRepliesStayInBounds) {
    // Among the pieces are keys with no value or comma, keys contained in others, a number too
    // large for a double and one of thirty digits.
    const char* pieces[] = {"WVTP,",
                            "RAMP",
                            "PULSE",
                            "NOISE",
                            "FRQ,",
                            "AMP,",
                            "OFST",
                            "PHSE",
                            "DUTY",
                            "SYM,",
                            "DLY,",
                            "STDEV",
                            "MEAN",
                            "STATE,ON,",
                            "STATE,OFF",
                            "AM",
                            "FSK",
                            "DEPTH,",
                            "DEVI,",
                            "HFRQ,",
                            "MDSP,",
                            "TRSR,",
                            "TRMD,",
                            "SWMD,",
                            "DIR,",
                            "DOWN",
                            "GATE_NCYC,",
                            "NCYC",
                            "GATE",
                            "PLRT,",
                            "PRD,",
                            "TIME,",
                            "STPS,",
                            "M5",
                            "M50, ",
                            "WAVEDATA",
                            ",",
                            "1e309",
                            "-",
                            "0.5",
                            "123456789012345678901234567890",
                            "\n",
                            ""};   // "" stands for a zero byte
    // A fixed seed gives the same replies on each run, so a failing round can be reproduced.
    std::mt19937 rng(3);
    int i;
    double d;
    for (int round = 0; round < 300; ++round) {
        std::string r;
        // From 0 to 1199 bytes before the last piece is added, so some replies may be empty and
        // others longer than a single read.
        size_t target = rng() % 1200;
        while (r.size() < target) {
            const char* p = pieces[rng() % std::size(pieces)];
            // Appending the empty piece as text would add nothing, so it is turned into a string
            // of one zero character.
            r += *p ? std::string(p) : std::string(1, '\0');
        }
        reply(r);
        // Queued a second time for rq7310_Setup, which sends two queries. Whatever a call leaves
        // unread is cleared at the end of the round, so it does not reach the next one.
        reply(r);
        // The six readers take turns, 50 rounds each. Their statuses are not checked, because
        // random text may be accepted or refused; what matters is where they read and write.
        switch (round % 6) {
        case 0: rq7310_Setup(G(), 0, &i, &d, &i, &d, &d, &d, &d, &i); break;
        case 1: rq7310_getModulation(G(), 0, &i, &d, &d, &d, &i, &i); break;
        case 2: rq7310_getSweep(G(), 0, &i, &d, &d, &d, &i, &i, &i, &i); break;
        case 3: rq7310_getBurst(G(), 0, &i, &i, &d, &d, &i, &i, &i); break;
        case 4: rq7310_ArbName(G()); break;
        case 5: rq7310_ArbRead(G(), 1, Trace()); break;
        }
        script_->replies.clear();
        // However broken the list is, at most ten names are kept, each of at most 29 characters.
        EXPECT_LE(G().NomARB.size(), 10u);
        for (const std::string& n : G().NomARB) EXPECT_LT(n.size(), 30u);
    }
}

// The message's end is the driver's: on USB (and VXI-11) END ends each write, so the bytes are
// exactly the commands'; a raw socket has none, so a command without its line end and the upload
// block get a line feed after them, whatever their last byte.
TEST(DriverMessageEnd, ALineFeedEndsWhatHasNoEndOnlyOnARawSocket) {
    // Behaves like the scripted backend but accepts resources whose name contains ::SOCKET, so
    // that the driver sees a raw socket.
    struct SocketScript : ScriptBackend {
        using ScriptBackend::ScriptBackend;
        bool handles(const std::string& resource) const override {
            return resource.find("::SOCKET") != std::string::npos;
        }
    };
    for (int i = 0; i < NB_POINTS; ++i) Trace()[i] = i % 100;
    // 0x0A0A is 2570, a valid code whose two bytes are both line feeds. A driver that looked at
    // the last byte to decide would leave out the line feed that a socket needs.
    Trace()[NB_POINTS - 1] = 0x0A0A;   // the block's last byte is a line feed
    for (const char* resource : {ScriptBackend::kResource, "TCPIP0::127.0.0.1::5025::SOCKET"}) {
        SCOPED_TRACE(resource);
        const bool socket = std::strstr(resource, "SOCKET") != nullptr;
        // Each pass has its own script and backend, so the writes counted below belong to one kind
        // of connection.
        auto script = std::make_shared<Script>();
        visa::clearBackends();
        if (socket)
            visa::registerBackend(std::make_shared<SocketScript>(script));
        else
            visa::registerBackend(std::make_shared<ScriptBackend>(script));
        Adopte(resource, 25000000.0);
        // What must follow a message that has no end of its own: a line feed on the socket,
        // nothing elsewhere.
        const std::string end = socket ? "\n" : "";
        ASSERT_EQ(rq7310_SendSetup(G(), 0, 0, 1000, 2, 0, 90, 50, 1), 0);
        ASSERT_EQ(rq7310_MainFreq(G(), 1, 500), 0);
        ASSERT_EQ(rq7310_ArbStores(G(), 1, "lf", Trace(), 1000, 2, 0), 0);
        // Two messages from the setup, one from the frequency and one from the upload. The line
        // feed goes out with its message, not as a write of its own.
        ASSERT_EQ(script->writes.size(), 4u);
        EXPECT_EQ(script->writes[0],
                  "C1:BSWV WVTP,SINE,FRQ,1000.000000,AMP,2.000000,OFST,0.000000,PHSE,90.000000" + end);
        // Commands that already end in a carriage return are the same on both connections.
        EXPECT_EQ(script->writes[1], "C1:OUTP ON\r");
        EXPECT_EQ(script->writes[2], "C2:BSWV FRQ,500.000000\r");
        const std::string& block = script->writes[3];
        const size_t data = block.find("WAVEDATA,") + 9;
        // The added byte comes after the 32768 bytes of data and is not counted in them.
        ASSERT_EQ(block.size(), data + 32768 + end.size());
        EXPECT_EQ(block.substr(data + 32766), "\x0A\x0A" + end);
        // Closes this pass's session before the next one replaces the backend it was opened on.
        G().Ferme();
    }
    // This test does not use the fixture, so it puts the default backends back itself.
    visa::resetDefaultBackends();
}
