/*
 * Holds the command table that main lists and searches, and carries text between the command line,
 * Qt strings and the terminal. argument() and chemin() are a pair: the first turns the bytes of an
 * argument into a QString, marking each undecodable byte with a lone surrogate, and the second
 * turns those marks back into bytes for file names. A change to the marking in one has to be made
 * in the other too.
 */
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

// Pointer and count both leave out the empty first row, whose run is null and must not be called:
// ten rows give a count of nine.
const Command* commands(int* count) {
    *count = int(sizeof kCommands / sizeof kCommands[0]) - 1;
    return kCommands + 1;
}

QString argument(const char* octets) {
    const auto* p = reinterpret_cast<const unsigned char*>(octets);
    QString s;
    while (*p) {
        const unsigned char c = *p;
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as
        // 0x80 or 0xFF.
        int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t u = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n; ++k) {
            // The terminating zero fails this test too, so a sequence cut short at the end is
            // never read past it.
            if ((p[k] & 0xC0) != 0x80) {
                n = 0;
                break;
            }
            u = (u << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
        static const char32_t plancher[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (n == 0 || u < plancher[n] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
            // Consumes one byte, whatever length was announced, and tries the next as a fresh
            // start: a lone 0xE9 becomes U+DCE9.
            s += QChar(char16_t(0xDC00 + c));
            ++p;
            continue;
        }
        s += QString::fromUcs4(&u, 1);
        p += n;
    }
    return s;
}

std::string chemin(const QString& argument) {
    std::string octets;
    qsizetype debut = 0;
    // Runs one step past the last character, to flush the ordinary text still pending.
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        // A unit in this range that follows a high surrogate is half of a real character and stays
        // with it. "a", U+DCE9, "b" comes out as the bytes 61 E9 62.
        const bool seul = i < argument.size() && argument[i].unicode() >= 0xDC80 && argument[i].unicode() <= 0xDCFF &&
                          (i == 0 || !argument[i - 1].isHighSurrogate());
        if (!seul && i < argument.size()) continue;
        octets += argument.mid(debut, i - debut).toUtf8().toStdString();
        if (seul) octets += char(argument[i].unicode() - 0xDC00);
        debut = i + 1;
    }
    return octets;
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
