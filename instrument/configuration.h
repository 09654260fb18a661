// .cfg files: both channels' settings, four lines a channel (basic wave, modulation, sweep,
// burst), fields separated by ';', reals in their shortest exact form whatever the locale.
#pragma once

#include "instrument/generator.h"

#include <string>

namespace instrument {

enum { CFG_OK = 0, CFG_ERR_OUVERTURE = -1, CFG_ERR_FORMAT = -2, CFG_ERR_GENERATEUR = -3 };

// Writes both channels' state as read from the generator. Nothing is written when a read fails
// (CFG_ERR_GENERATEUR: the first failure ends the reading) or the file cannot be
// (CFG_ERR_OUVERTURE); an existing file is then left as it was.
int saveConfiguration(Generator& g, const std::string& path);
// Sends every whole line of the file in order and stops at the first missing or malformed one. A
// number that is not finite or too large anywhere in the file sends nothing (CFG_ERR_FORMAT); a
// transfer that fails, or any refusal once the link is gone, ends the sending (CFG_ERR_GENERATEUR).
int sendConfiguration(Generator& g, const std::string& path);
// The checks of sendConfiguration, nothing sent: CFG_OK when all eight lines would be sent.
int checkConfiguration(const std::string& path);

// ---- one channel's whole setup: what a .cfg file holds of it

enum SetupPart { PartWave = 1, PartModulation = 2, PartSweep = 4, PartBurst = 8 };

struct ChannelSetup {
    BasicWave wave;
    Modulation modulation;
    Sweep sweep;
    Burst burst;
    int arb = 0;   // the arbitrary waveform the channel plays (2..59), 0 when not read
};

// The four parts of `channel` as the generator reports them, and with `withArb` the waveform it plays;
// the first failed read ends it.
Result<ChannelSetup> readChannelSetup(Generator& g, int channel, bool withArb);
// Sends the first `parts` parts (basic wave, modulation, sweep, burst) as a .cfg file's lines are sent:
// a mode that is on is sent (which switches it on); one that is off is switched off only when
// `switchOff` says, else left as the generator has it; the ARB waveform is selected after the basic wave
// when the channel plays ARB and `arb` is known. A failed transfer, or any refusal once the link is
// gone, ends it with that error; any other refusal goes on with the next part (the read-back shows it).
Status sendChannelSetup(Generator& g, int channel, const ChannelSetup& s, int parts, bool switchOff);
// The parts (SetupPart bits) in which `b` differs from `a`, 0 when they are the same: a mode that is
// off counts by its state alone; numbers within a millionth (relative) or 1e-9 alike.
int differingParts(const ChannelSetup& a, const ChannelSetup& b);

// Copies `fromChannel` of `from` to `toChannel` of `to` (the same generator allowed, not the same
// channel): the source read back, sent whole (modes off switched off), then the target read back.
struct CopyOutcome {
    ChannelSetup source;   // as read from the source
    ChannelSetup target;   // as read from the target afterwards
    int differing = 0;     // differingParts(source, target)
};
Result<CopyOutcome> copyChannelSetup(Generator& from, int fromChannel, Generator& to, int toChannel);

}   // namespace instrument
