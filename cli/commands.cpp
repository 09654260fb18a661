#include "cli/commands.h"

#include <cstdio>

namespace cli {

// One line per command: name, summary, entry point.
static const Command kCommands[] = {
    {"", "", nullptr},
    {"list", "the instruments found (USB, LAN, system VISA)", runList},
    {"idn", "the generator's identification", runIdn},
    {"query", "send a command, print the reply", runQuery},
    {"write", "send a command", runWrite},
    {"upload", "a waveform file to a user store", runUpload},
    {"download", "a user store to a waveform file", runDownload},
    {"cfg", "both channels' settings: cfg save FILE, cfg send FILE", runCfg},
    {"formula", "a formula of t and n over a span, written as a waveform file", formula},
    {"convert", "converts a waveform file: CSV, WAV, .npy, .trc, .arb to .arb, .csv, .npy, .wav", convert},
};

const Command* commands(int* count) {
    *count = int(sizeof kCommands / sizeof kCommands[0]) - 1;
    return kCommands + 1;
}

void err(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

void out(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

}   // namespace cli
