// zempra-cli convert IN OUT: any importable file (CSV/text, sound, .npy, .trc, .arb) to .arb,
// .csv, .npy or .wav, chosen by OUT's extension.
#include <QCommandLineParser>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/commands.h"
#include "cli/lecture.h"
#include "core/export_codec.h"
#include "core/fichier_regulier.h"
#include "core/formes.h"
#include "langue/messages.h"

namespace {

constexpr int LANGUE_CLI = 1;   // catalogue messages in English

// Reads a whole decimal number and checks its lower bound; an upper bound is left to the caller.
// On text that is not a number, *v is set to 0 and the result is false.
bool Entier(const QString& s, qint64 min, qint64* v) {
    bool ok = false;
    *v = s.toLongLong(&ok);
    return ok && *v >= min;
}

}   // namespace

namespace cli {

// Options, output kind and the identity of the two files are checked before the input is read, and
// the input is read completely into codes before the output is written. A refused option or a
// failed read therefore returns before OUT is touched.
int convert(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Converts a waveform file: CSV/text, WAV or other sound file, .npy, .trc or .arb in; .arb, .csv, "
        ".npy or .wav out (by extension). The input's interval is brought to 16384 points as --resample says.");
    p.addHelpOption();
    p.addPositionalArgument("IN", "file to read");
    p.addPositionalArgument("OUT", "file to write (.arb, .csv, .npy, .wav)");
    addReadingOptions(p);
    p.addOption({"amp",
                 "Amplitude in volts peak to peak, above 0 up to 1e6, for --scale volts and the CSV volts (default 1).",
                 "V", "1"});
    p.addOption({"offset", "Offset in volts, -1e6 to 1e6, likewise (default 0).", "V", "0"});
    p.addOption({"rate", "Sample rate of a WAV written, in Hz, 1 to 10000000 (default 48000).", "HZ", "48000"});
    if (!p.parse(args)) {
        err("zempra-cli convert: " + p.errorText());
        return Usage;
    }
    if (p.isSet("help")) {
        QString aide = p.helpText();
        // Qt starts its help with the path of the program and does not know the command name;
        // everything up to " [options]" is replaced to show both.
        aide.replace(0, aide.indexOf(" [options]"), "Usage: zempra-cli convert");
        out(aide.trimmed());
        return Ok;
    }
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 2) {
        err("zempra-cli convert: IN and OUT are needed (zempra-cli convert --help)");
        return Usage;
    }
    OptionsImport o;
    ResumeImport resume;
    // The reading options keep a pointer to this local, which reportReading uses after the read:
    // it must live as long as o is in use.
    o.resume = &resume;
    if (!readingOptions(p, "convert", pos[0], &o)) return Usage;
    qint64 frequence = 0;
    bool okAmp = false, okOff = false;
    o.amplitude = p.value("amp").toDouble(&okAmp);
    o.offset = p.value("offset").toDouble(&okOff);
    // every number finite and in its range: "inf" and "nan" read as numbers
    if (!okAmp || !std::isfinite(o.amplitude) || !(o.amplitude > 0) || o.amplitude > 1e6) {
        err("zempra-cli convert: --amp takes a number above 0, up to 1e6");
        return Usage;
    }
    if (!okOff || !std::isfinite(o.offset) || std::fabs(o.offset) > 1e6) {
        err("zempra-cli convert: --offset takes a number from -1e6 to 1e6");
        return Usage;
    }
    // The upper limit also makes the later conversion of the rate to int lossless.
    if (!Entier(p.value("rate"), 1, &frequence) || frequence > 10000000) {
        err("zempra-cli convert: --rate takes a number from 1 to 10000000");
        return Usage;
    }
    const std::string sortie = chemin(pos[1]);
    // .arb is accepted on its own here, as GenreExport is asked about the other extensions alone.
    // An unknown one is refused now rather than after a long read.
    const bool arb = QString(pos[1]).endsWith(".arb", Qt::CaseInsensitive);
    if (!arb && GenreExport(sortie) == EXPORT_AUCUN) {
        err("zempra-cli convert: OUT must end in .arb, .csv, .npy or .wav");
        return Usage;
    }
    // Compares the files themselves rather than the two arguments as typed, because writing OUT
    // would destroy the source.
    if (MemeFichier(chemin(pos[0]), sortie)) {
        err(QString("zempra-cli convert: %1 is the input file: nothing written").arg(pos[1]));
        return Usage;
    }
    std::vector<double> codes;
    std::string message;
    ErreurImport erreur;
    const int lu = LitForme(chemin(pos[0]), &codes, &message, o, &erreur);
    if (lu != FORME_OK) {
        // A code set in erreur takes precedence over the text LitForme left in message; an unknown
        // extension has its own wording and overrides both.
        if (erreur.code != IMP_OK) message = MessageImport(erreur, 1);
        err(QString("zempra-cli convert: %1: %2")
                .arg(pos[0], lu == FORME_ERR_EXTENSION ? QString("unknown input kind (by extension)")
                                                       : QString::fromStdString(message)));
        return BadInput;
    }
    reportReading(p, pos[0], resume);
    // The amplitude and offset that scaled the reading are passed on to the writing, so one pair
    // of options governs volts on both sides.
    OptionsEcriture w;
    w.frequence = int(frequence);
    w.amplitude = o.amplitude;
    w.offset = o.offset;
    if (EcritForme(sortie, codes.data(), &message, w) != FORME_OK) {
        err(QString("zempra-cli convert: %1: cannot be written").arg(pos[1]));
        return BadInput;
    }
    return Ok;
}

}   // namespace cli
