// The driver against a scripted instrument on a real socket: late, long, foreign, silent and
// non-finite replies, and blocks ending with their line feed.
#include "driver/rq7310.h"
#include "editor/edition.h"
#include "peer.h"
#include "platform/visa/backend.h"
#include "shell/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The generator the tests act on: the workspace's current one.
Generateur& G() { return workspace().generateur(); }

// Pauses in the block tests, 60 ms at most, stay inside this limit, while the late reply at 2 *
// 300 = 600 ms falls outside it.
constexpr ViUInt32 kTimeoutMs = 300;

using Answers = std::vector<Peer::Answer>;

// Every field starts at 7, a value no check in these tests expects, so an output the driver leaves
// unwritten shows up as a failure instead of passing for a default.
struct Sweep {
    int state = 7, source = 7, trigger = 7, law = 7, direction = 7;
    double start = 7, stop = 7, time = 7;
    int read() { return rq7310_getSweep(G(), 0, &state, &start, &stop, &time, &source, &trigger, &law, &direction); }
};
struct Burst {
    int state = 7, mode = 7, polarity = 7, trigger = 7, cycles = 7;
    double period = 7, phase = 7;
    int read() { return rq7310_getBurst(G(), 0, &state, &mode, &period, &phase, &polarity, &trigger, &cycles); }
};
struct Basic {
    int waveform = 7, unit = 7, output = 7;
    double frequency = 7, amplitude = 7, offset = 7, phase = 7, symmetry = 7;
    int read() {
        return rq7310_Setup(G(), 0, &waveform, &frequency, &unit, &amplitude, &offset, &phase, &symmetry, &output);
    }
};
struct Modulation {
    int type = 7, shape = 7, source = 7;
    double depth = 7, frequency = 7, deviation = 7;
    int read() { return rq7310_getModulation(G(), 0, &type, &depth, &frequency, &deviation, &shape, &source); }
};

// Puts a simulated generator behind a real socket and lets a test alter its replies just before
// they are sent. The driver is given the open session directly, so the tests call its ordinary
// functions.
class Hostile : public testing::Test {
protected:
    void SetUp() override {
        visa::resetDefaultBackends();
        ViSession rm = 0, session = 0;
        ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_EQ(viOpen(rm, peer_.resource().c_str(), VI_NO_LOCK, 0, &session), VI_SUCCESS);
        // Set before the session is handed over, so that each silent case costs 300 ms and not the
        // default timeout.
        viSetAttribute(session, VI_ATTR_TMO_VALUE, kTimeoutMs);
        G().Adopte(rm, session, 25000000.0, false);
        // Channel 1 as the tests expect to read it back.
        sim::Channel& c = gen_.channel(0);
        c.waveform = 2;
        c.frequency = 2500.0;
        c.amplitude = 3.0;
        c.sweepOn = true;
        c.sweepStart = 50.0;
        c.sweepStop = 500.0;
        c.sweepTime = 2.0;
        c.sweepDirection = 1;
        c.burstOn = true;
        c.burstCycles = 9;
    }
    void TearDown() override {
        G().Ferme();
        visa::resetDefaultBackends();
    }
    // Replies to `query` go through `f`; every other reply as the generator gives it.
    void onQuery(const std::string& query, std::function<void(Answers*)> f) {
        // The peer's callback takes the same lock and holds it while `f` runs. `f` must therefore
        // not call onQuery or plain, which would deadlock. A new call replaces the previous hook;
        // they do not add up.
        std::lock_guard lock(changeMutex_);
        // `query` and `f` are copied because the hook outlives this call. What `f` itself captured
        // by reference must still live until plain() or the next onQuery.
        change_ = [query, f](const std::string& line, Answers* a) {
            if (line == query) f(a);
        };
    }
    void plain() {
        std::lock_guard lock(changeMutex_);
        change_ = nullptr;
    }
    // Checks that the session is still in step. The reads follow one another on the same
    // connection, so a leftover reply or the tail of one would show as a wrong value or status in
    // one of them.
    void expectChannelOneRead() {
        Sweep s;
        EXPECT_EQ(s.read(), VI_SUCCESS);
        EXPECT_EQ(s.state, 1);
        EXPECT_DOUBLE_EQ(s.start, 50.0);
        EXPECT_DOUBLE_EQ(s.stop, 500.0);
        EXPECT_EQ(s.direction, 1);
        Burst b;
        EXPECT_EQ(b.read(), VI_SUCCESS);
        EXPECT_EQ(b.state, 1);
        EXPECT_EQ(b.cycles, 9);
        Basic w;
        EXPECT_EQ(w.read(), VI_SUCCESS);
        EXPECT_EQ(w.waveform, 2);
        EXPECT_DOUBLE_EQ(w.frequency, 2.5);   // kHz
        EXPECT_DOUBLE_EQ(w.amplitude, 3.0);
    }

    sim::Instrument gen_{sim::Model::RQ7320};
    std::mutex changeMutex_;
    std::function<void(const std::string&, Answers*)> change_;
    // Declared last, so built after and destroyed before the generator, the mutex and the hook its
    // callback uses. Moving it up would let the callback reach members that do not exist yet or
    // any more.
    Peer peer_{Peer::simulator(gen_, [this](const std::string& line, Answers* a) {
        std::lock_guard lock(changeMutex_);
        if (change_) change_(line, a);
    })};
};

}   // namespace

// A reply that missed its timeout must not be taken as the answer to a later query. It arrives
// either before that query goes out or together with that query's own reply.
TEST_F(Hostile, LateReplyThenTheNextQueriesReadTheirOwn) {
    struct Case {
        const char* what;
        std::function<void(Peer::Answer*)> late;
        bool waitForIt;   // the late reply is in before the next query goes out
    };
    const Case cases[] = {
        {"after the timeout, before the next query", [](Peer::Answer* a) { a->delayMs = 2 * kTimeoutMs; }, true},
        {"between the next query and its reply", [](Peer::Answer* a) { a->withNextAnswer = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onQuery("C1:SWWV?", [&](Answers* a) { c.late(&a->at(0)); });
        // Counted before the read, so that sent + 1 below stands for the late reply itself.
        size_t sent = peer_.sent();
        Sweep s;
        EXPECT_EQ(s.read(), VI_ERROR_TMO);
        EXPECT_EQ(s.state, 0);   // no reply is no sweep
        // Needed before the check below, which asks C1:SWWV? again and would otherwise have that
        // reply held back too.
        plain();
        if (c.waitForIt) {
            ASSERT_TRUE(peer_.waitSent(sent + 1));
        }
        expectChannelOneRead();
    }
}

TEST_F(Hostile, OverLongRepliesThenTheNextQuery) {
    // A carrier section takes real sweep and burst replies past the 200-byte read.
    const std::string carrier = ",CARR,WVTP,SINE,FRQ,1000HZ,AMP,4V,AMPVRMS,1.414Vrms,OFST,0V,PHSE,0";
    for (const char* query : {"C1:SWWV?", "C1:BTWV?"}) {
        SCOPED_TRACE(query);
        onQuery(query, [&](Answers* a) {
            std::string& r = a->at(0).bytes;
            // Inserted before the last character, so the line feed still ends the reply. The two
            // copies add 2 * 66 = 132 characters; the assertion makes sure that this is enough to
            // pass 200.
            r.insert(r.size() - 1, carrier + carrier);
            ASSERT_GT(r.size(), 200u);
        });
        expectChannelOneRead();
        plain();
    }
}

TEST_F(Hostile, BlockWithItsLineFeedThenAQuery) {
    sim::Store& store = gen_.store(50);
    store.name = "Net";
    // 14-bit words that also put line feed bytes inside the data: word 1 is 0x0A0B, and 0x0A is a
    // line feed. A read that stopped at the first one would cut the block short.
    for (int i = 0; i < sim::kPoints; ++i) store.words[i] = static_cast<uint16_t>((i * 0x0A0B) & 0x3FFF);
    struct Case {
        const char* what;
        std::function<void(Answers*)> shape;
    };
    const Case cases[] = {
        {"line feed with the data", [](Answers*) {}},
        {"line feed coming later",
         [](Answers* a) {
             // Takes the final line feed off the block and sends it by itself 50 ms later.
             a->at(0).bytes.pop_back();
             a->push_back(Peer::Answer{"\n", 50});
         }},
        {"line feed alone after a pause, data in pieces",
         [](Answers* a) {
             // The third piece stops one byte before the end: 20150 + (size - 20151) = size - 1.
             // The byte left out is the line feed, sent last.
             std::string all = a->at(0).bytes;
             *a = {Peer::Answer{all.substr(0, 150)}, Peer::Answer{all.substr(150, 20000), 20},
                   Peer::Answer{all.substr(20150, all.size() - 20151), 40}, Peer::Answer{"\n", 60}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onQuery("WVDT M50?", c.shape);
        // Clears the previous case's points, which are the same and would hide a read that stored
        // nothing.
        std::fill(Trace(), Trace() + NB_POINTS, 0.0);
        ASSERT_EQ(rq7310_ArbRead(G(), 1, Trace()), VI_SUCCESS);
        for (int i = 0; i < NB_POINTS; ++i) {
            int w = store.words[i];
            // The words are 14-bit two's complement: 8191 stays 8191, 8192 becomes -8192 and 16383
            // becomes -1. Word 4, 4 * 2571 = 10284, reads as -6100.
            ASSERT_EQ(Trace()[i], w > 8191 ? w - 16384 : w) << i;
        }
        plain();
        expectChannelOneRead();
    }
}

TEST_F(Hostile, LateRepliesInFrontOfABlockAreDropped) {
    for (int n : {50, 51}) {
        gen_.store(n).name = "S" + std::to_string(n);
        // The stores differ from word 1 on, so a mix-up shows: word 3 is 150 in M50 and 153 in
        // M51, word 100 is 5000 against 5100.
        for (int i = 0; i < sim::kPoints; ++i) gen_.store(n).words[i] = static_cast<uint16_t>((i * n) & 0x3FFF);
    }
    struct Case {
        const char* what;
        const char* query;
        std::function<int()> late;   // the call whose reply comes with the next one
    };
    const Case cases[] = {
        {"a text reply", "C1:SWWV?", [] { return Sweep().read(); }},
        {"another store's block", "WVDT M50?", [] { return rq7310_ArbRead(G(), 1, Trace()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onQuery(c.query, [](Answers* a) { a->at(0).withNextAnswer = true; });
        EXPECT_EQ(c.late(), VI_ERROR_TMO);
        plain();
        // Index 2 reads M51, as index 1 reads M50. The held reply reaches the driver ahead of this
        // block and has to be skipped, even when it is a well-formed block itself.
        ASSERT_EQ(rq7310_ArbRead(G(), 2, Trace()), VI_SUCCESS);
        EXPECT_EQ(Trace()[3], 3 * 51);
        EXPECT_EQ(Trace()[100], (100 * 51) & 0x3FFF);
        expectChannelOneRead();
    }
}

TEST_F(Hostile, SilenceGivesAnErrorAndTheDefaultsAfterOneQuery) {
    std::function<void(Answers*)> silent = [](Answers* a) { a->clear(); };
    struct Case {
        const char* query;
        std::function<void()> call;   // reads and checks the defaults
    };
    const Case cases[] = {
        {"C1:SWWV?",
         [] {
             Sweep s;
             EXPECT_EQ(s.read(), VI_ERROR_TMO);
             EXPECT_EQ(s.state, 0);
             // The expected values are all zero, so one sum covers them; a single field left at 7
             // would break it.
             EXPECT_EQ(s.start + s.stop + s.time, 0.0);
             EXPECT_EQ(s.source + s.trigger + s.law + s.direction, 0);
         }},
        {"C1:BTWV?",
         [] {
             Burst b;
             EXPECT_EQ(b.read(), VI_ERROR_TMO);
             EXPECT_EQ(b.state, 0);
             EXPECT_EQ(b.period + b.phase, 0.0);
             EXPECT_EQ(b.mode + b.polarity + b.trigger + b.cycles, 0);
         }},
        {"C1:BSWV?",   // the OUTP? query is not sent after it
         [] {
             Basic w;
             EXPECT_EQ(w.read(), VI_ERROR_TMO);
             EXPECT_EQ(w.waveform + w.output, 0);
             // The defaults are not all zero: the unit falls back to 3, and the modulation
             // frequency below to 1.0.
             EXPECT_EQ(w.unit, 3);
             EXPECT_EQ(w.frequency + w.amplitude + w.offset + w.phase + w.symmetry, 0.0);
         }},
        {"C1:MDWV?",
         [] {
             Modulation m;
             EXPECT_EQ(m.read(), VI_ERROR_TMO);
             EXPECT_EQ(m.type + m.shape + m.source, 0);
             EXPECT_EQ(m.depth, 0.0);
             EXPECT_EQ(m.frequency, 1.0);
         }},
        {"STL?", [] { EXPECT_EQ(rq7310_ArbName(G()), VI_ERROR_TMO); }},
        {"WVDT M50?",
         [] {
             // A failed read must leave the caller's points alone, so the 5.0 has to survive.
             std::fill(Trace(), Trace() + NB_POINTS, 5.0);
             EXPECT_EQ(rq7310_ArbRead(G(), 1, Trace()), VI_ERROR_TMO);
             EXPECT_EQ(Trace()[0], 5.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        onQuery(c.query, silent);
        // Drops the lines of earlier cases, so the comparison below sees this call's traffic
        // alone.
        peer_.clearLines();
        c.call();
        // One query and one timeout: nothing asked again, nothing more asked.
        EXPECT_EQ(peer_.lines(), std::vector<std::string>{c.query});
    }
    EXPECT_TRUE(G().NomARB.empty());
}

// Covers infinities and NaN written out as well as numbers too large for a double: its limit is
// about 1.8e308, so 1e309 already overflows to infinity.
TEST_F(Hostile, RepliesWithNumbersThatAreNotFiniteAreRefused) {
    struct Case {
        const char* query;
        const char* reply;
        std::function<int()> call;
        int status;
    };
    const Case cases[] = {
        {"C1:BSWV?", "C1:BSWV WVTP,SINE,FRQ,1e999HZ,AMP,1V\n", [] { return Basic().read(); }, RQ7310_ERR_NOT_FINITE},
        {"C1:BSWV?", "C1:BSWV WVTP,SINE,FRQ,1000HZ,AMP,nanV\n", [] { return Basic().read(); }, RQ7310_ERR_NOT_FINITE},
        {"C1:BSWV?", "C1:BSWV WVTP,RAMP,FRQ,1000HZ,SYM,-INF\n", [] { return Basic().read(); }, RQ7310_ERR_NOT_FINITE},
        {"C1:MDWV?", "C1:MDWV STATE,ON,AM,MDSP,SINE,SRC,INT,FRQ,inf,DEPTH,50\n", [] { return Modulation().read(); },
         RQ7310_ERR_NOT_FINITE},
        {"C1:SWWV?", "C1:SWWV STATE,ON,TIME,1e400S,STOP,500HZ,START,50HZ\n", [] { return Sweep().read(); },
         RQ7310_ERR_NOT_FINITE},
        {"C1:BTWV?", "C1:BTWV STATE,ON,PRD,-1e309S,STPS,0,TIME,3,GATE_NCYC,NCYC\n", [] { return Burst().read(); },
         RQ7310_ERR_NOT_FINITE},
        // Too small to be told from zero is zero.
        {"C1:SWWV?", "C1:SWWV STATE,ON,TIME,1e-400S,STOP,500HZ,START,50HZ\n", [] { return Sweep().read(); },
         VI_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::string reply = c.reply;
        onQuery(c.query, [reply](Answers* a) { a->at(0).bytes = reply; });
        EXPECT_EQ(c.call(), c.status);
    }
    // What a refused reply leaves: the defaults.
    onQuery("C1:SWWV?", [](Answers* a) { a->at(0).bytes = "C1:SWWV STATE,ON,TIME,2S,STOP,1e999HZ\n"; });
    Sweep s;
    s.read();
    EXPECT_EQ(s.state, 0);
    // TIME was a valid 2 s and came before the bad STOP. Zero here shows that values parsed before
    // the refusal are not kept.
    EXPECT_EQ(s.time, 0.0);
    EXPECT_TRUE(std::isfinite(s.stop));
}

TEST_F(Hostile, AReplyForTheOtherChannelIsNotTaken) {
    // Turns the prefix C1: into C2: and leaves the rest, so only the channel number tells the
    // reply apart.
    auto otherChannel = [](Answers* a) { a->at(0).bytes[1] = '2'; };
    onQuery("C1:SWWV?", otherChannel);
    Sweep s;
    EXPECT_EQ(s.read(), VI_ERROR_TMO);
    EXPECT_EQ(s.state, 0);
    // The other channel's reply first, then the one asked for.
    onQuery("C1:SWWV?", [](Answers* a) {
        Peer::Answer other = a->at(0);
        other.bytes[1] = '2';
        a->insert(a->begin(), other);
    });
    // The read goes on past the foreign reply to its own. `s` was left with state 0 by the failed
    // read, so the 1 comes from this one.
    EXPECT_EQ(s.read(), VI_SUCCESS);
    EXPECT_EQ(s.state, 1);
    EXPECT_DOUBLE_EQ(s.stop, 500.0);
    plain();
    expectChannelOneRead();
}

TEST_F(Hostile, AMessageWithoutLineEndIsEndedOnTheSocket) {
    ASSERT_EQ(rq7310_SendSetup(G(), 0, 0, 1000.0, 1.0, 0.0, 0.0, 50.0, 1), VI_SUCCESS);
    ASSERT_EQ(rq7310_MainFreq(G(), 0, 2000.0), VI_SUCCESS);
    Basic w;
    ASSERT_EQ(w.read(), VI_SUCCESS);
    // The list is not cleared first, so it also shows that opening the session sent nothing. Two
    // lines come from SendSetup, one from MainFreq and two from the read; messages run together
    // would appear as fewer, longer lines.
    EXPECT_EQ(peer_.lines(),
              (std::vector<std::string>{"C1:BSWV WVTP,SINE,FRQ,1000.000000,AMP,1.000000,OFST,0.000000,PHSE,0.000000",
                                        "C1:OUTP ON", "C1:BSWV FRQ,2000.000000", "C1:BSWV?", "C1:OUTP?"}));
    // SetUp left waveform 2 and 2500 Hz in the generator, so 0 and 2.0 kHz prove that both
    // messages were carried out, the second after the first.
    EXPECT_EQ(w.waveform, 0);
    EXPECT_DOUBLE_EQ(w.frequency, 2.0);
    EXPECT_EQ(w.output, 1);
}
