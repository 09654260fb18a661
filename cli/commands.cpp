#include "cli/commands.h"

#include <cstdio>

namespace cli {

// One line per command: name, summary, entry point.
static const Command kCommands[] = {
    {"", "", nullptr},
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
