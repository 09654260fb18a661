// One RQ7310 / RQ7320 generator over one VISA session: identification and the command set.
// Every write goes through send(); every reply is read by readReply() or by download().
#pragma once

#include <QObject>

#include "core/waveform.h"
#include "instrument/models.h"
#include "instrument/result.h"
#include "platform/visa/visa.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace instrument {

// Largest magnitude a real argument may have (no setting comes near it); setters refuse more.
constexpr double kLargest = 1e15;

enum Waveform { Sine, Square, Ramp, Pulse, Noise, Arb, Dc };

// The basic wave of a channel. A pulse's phase is its delay in seconds; symmetry is the duty
// cycle of a square or pulse, the symmetry of a ramp. Noise: amplitude is its deviation, offset its mean.
struct BasicWave {
    int waveform = Sine;
    double frequency = 0.0;       // Hz
    bool frequencyRead = false;   // the reply held a frequency
    double amplitude = 0.0, offset = 0.0, phase = 0.0, symmetry = 0.0;
    int output = 0;
};

// type: 0 off, 1 AM, 2 DSB-AM, 3 ASK, 4 FM, 5 FSK, 6 PM; shape: sine, square, triangle, up ramp,
// down ramp, noise, arb; source: internal, external.
struct Modulation {
    int type = 0;
    double depth = 0.0, frequency = 1.0, deviation = 1.0;
    int shape = 0, source = 0;
};

// source: internal, external, manual; law: linear, logarithmic; direction: up, down.
struct Sweep {
    int state = 0;
    double start = 0.0, stop = 0.0, time = 0.0;
    int source = 0, triggerMode = 0, law = 0, direction = 0;
};

// mode: N cycles, gated; sourceOrPolarity: the trigger source (N cycles) or the gate's polarity;
// triggerMode: off, rising, falling.
struct Burst {
    int state = 0, mode = 0;
    double period = 0.0, startPhase = 0.0;
    int sourceOrPolarity = 0, triggerMode = 0, cycles = 0;
};

struct Identity {
    std::string reply;   // to *IDN?, as read (at most 100 characters)
    std::string maker, model, serial, version;
};

// A store name the generator keeps whole: no comma (it ends the name) and no line end.
bool NomStockValide(const std::string& nom);
// A store the generator lists as empty (or does not list).
bool StockNomVide(const char* nom);

class Generator : public QObject {
    Q_OBJECT
public:
    explicit Generator(QObject* parent = nullptr);
    ~Generator() override;   // closes its session

    // Opens `resource` exclusively with an I/O timeout of `timeoutMs`, sets it up and identifies
    // it. NotGenerator (sessions closed) when no RQ7310 or RQ7320 answers.
    Status open(const std::string& resource, unsigned timeoutMs);
    // Takes a session opened elsewhere (and the resource manager it came from), identified or
    // not: only an identified generator's link is watched (a missing reply is then checked).
    // What it held before is forgotten, not closed.
    void adopt(ViSession resourceManager, ViSession session, const Model& model, bool identified);
    void close();

    bool identified() const { return identified_; }
    ViSession session() const { return session_; }
    ViSession resourceManager() const { return rm_; }
    const std::string& resource() const { return resource_; }
    const Identity& identity() const { return identity_; }
    const Model& model() const { return *model_; }

    // The settling pauses between commands; by default a plain wait.
    void setPause(std::function<void(double seconds)> pause);
    void pause(double seconds);

    // ---- the link
    // The one write, one message: a command without its own line end (CR or LF) ends at the
    // message's END, or with a line feed added on a link without END (raw socket). A failure has
    // its link checked.
    Status send(std::string_view bytes);
    // A store block: its last data byte may be anything, a line feed too, so it ends as a command
    // without a line end does.
    Status sendBlock(std::string_view bytes);
    // A link without END (raw socket): a message ends with its line feed.
    bool withoutEnd() const;
    // Reads text replies, each up to its line feed (`count` bytes of it kept, the rest of a
    // longer one read and dropped), until `wanted` takes one or the session's timeout has passed.
    // VI_SUCCESS with the reply in `buffer` (count + 1 bytes, zero-terminated; *length is the text
    // up to its first zero byte), or the status of the read that failed.
    int readReply(char* buffer, size_t count, size_t* length, const std::function<bool(const char*, size_t)>& wanted);
    // Reads and drops the rest of a message, within the session's timeout.
    int drainMessage();
    // After a failed transfer: when the link of an identified generator is gone (lost, or a
    // timeout and then no answer to *IDN?), closes the session and signals linkLost. True then.
    bool checkLink(int status);

    // ---- basic wave (channel 0 or 1)
    Result<BasicWave> basicWave(int channel);
    // The whole basic wave, then the output.
    Status setBasicWave(int channel, const BasicWave& w);
    Status setWaveform(int channel, int waveform);
    Status setOutput(int channel, int output);
    Status setFrequency(int channel, double frequency);
    Status setAmplitude(int channel, int waveform, double value);   // noise: its deviation
    Status setOffset(int channel, int waveform, double value);      // noise: its mean
    Status setSymmetry(int channel, int waveform, double value);    // square, ramp, pulse
    Status setPhase(int channel, double phase);
    Status setDelay(int channel, double seconds);   // pulse delay, 0..2000 s

    // ---- modulation, sweep, burst
    Result<Modulation> modulation(int channel);
    Status setModulation(int channel, const Modulation& m);   // type 0 switches it off
    Result<Sweep> sweep(int channel);
    Status setSweep(int channel, const Sweep& s);   // switches it on
    Status triggerSweep(int channel);
    Status sweepOff(int channel);   // settings kept
    Result<Burst> burst(int channel);
    Status setBurst(int channel, const Burst& b);   // switches it on
    Status triggerBurst(int channel);
    Status burstOff(int channel);   // settings kept

    // ---- arbitrary-waveform stores (1..10 = M50..M59)
    Status selectArb(int channel, int index);   // index 2..59
    // The arbitrary waveform the channel plays (2..59), 0 when the reply names none.
    Result<int> arb(int channel);
    // The names of the stores the list reports, in order (at most ten, each up to 29 characters).
    Result<std::vector<std::string>> storeNames();
    // The name is shortened when the header would not fit.
    Status upload(int store, const std::string& name, const core::Waveform& w, double frequency, double amplitude,
                  double offset);
    Result<core::Waveform> download(int store);

signals:
    // The link of an identified generator was found gone; the session is closed.
    void linkLost();

private:
    struct Reply;
    Status query(const std::string& line, Reply* reply, size_t count);
    Status write(std::string_view bytes, bool ended);
    void setUp(unsigned timeoutMs);

    ViSession rm_ = 0, session_ = 0;
    bool identified_ = false;
    bool checking_ = false;
    const Model* model_ = &kModels[0];
    std::string resource_;
    Identity identity_;
    std::function<void(double)> pause_;
};

}   // namespace instrument
