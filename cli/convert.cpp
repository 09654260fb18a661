// zempra-cli convert IN OUT: any importable file (CSV/text, sound, .npy, .trc, .arb) to .arb,
// .csv, .npy or .wav, chosen by OUT's extension.
#include <QCommandLineParser>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/commands.h"
#include "core/export_codec.h"
#include "core/fichier_regulier.h"
#include "core/formes.h"
#include "langue/messages.h"

namespace {

constexpr int LANGUE_CLI = 1;   // catalogue messages in English

bool Entier(const QString& s, qint64 min, qint64* v) {
    bool ok = false;
    *v = s.toLongLong(&ok);
    return ok && *v >= min;
}

}   // namespace

namespace cli {

int convert(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Converts a waveform file: CSV/text, WAV or other sound file, .npy, .trc or .arb in; .arb, .csv, "
        ".npy or .wav out (by extension). The input is brought to 16384 points like a .trc trace.");
    p.addHelpOption();
    p.addPositionalArgument("IN", "file to read");
    p.addPositionalArgument("OUT", "file to write (.arb, .csv, .npy, .wav)");
    p.addOption({"column", "column of a text or 2-D .npy file, from 1 (default 1)", "C", "1"});
    p.addOption({"channel", "channel of a sound file, from 1 (default 1)", "C", "1"});
    p.addOption({"start", "first sample of the interval (default 0)", "S", "0"});
    p.addOption({"width", "samples in the interval (default: to the end)", "W", "0"});
    p.addOption({"scale", "codes, fit or volts (default fit)", "MODE", "fit"});
    p.addOption({"amp", "amplitude in volts peak to peak, for --scale volts and the CSV volts (default 1)", "V", "1"});
    p.addOption({"offset", "offset in volts, likewise (default 0)", "V", "0"});
    p.addOption({"rate", "sample rate of a WAV written, in Hz (default 48000)", "HZ", "48000"});
    if (!p.parse(args)) {
        err("zempra-cli convert: " + p.errorText());
        return Usage;
    }
    if (p.isSet("help")) {
        QString aide = p.helpText();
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
    qint64 colonne = 1, canal = 1, debut = 0, largeur = 0, frequence = 0;
    bool okAmp = false, okOff = false;
    o.amplitude = p.value("amp").toDouble(&okAmp);
    o.offset = p.value("offset").toDouble(&okOff);
    const QString echelle = p.value("scale");
    if (!Entier(p.value("column"), 1, &colonne) || !Entier(p.value("channel"), 1, &canal) ||
        !Entier(p.value("start"), 0, &debut) || !Entier(p.value("width"), 0, &largeur) ||
        !Entier(p.value("rate"), 1, &frequence) || frequence > 10000000 || !okAmp || !(o.amplitude > 0) || !okOff ||
        !std::isfinite(o.offset) || (echelle != "codes" && echelle != "fit" && echelle != "volts") ||
        (p.isSet("column") && p.isSet("channel")) || colonne > INT32_MAX || canal > INT32_MAX) {
        err("zempra-cli convert: bad option value (zempra-cli convert --help)");
        return Usage;
    }
    if (p.isSet("width") && largeur < 2) {
        err("zempra-cli convert: --width is at least 2");
        return Usage;
    }
    o.colonne = int((p.isSet("channel") ? canal : colonne) - 1);
    o.debut = debut;
    o.largeur = largeur;
    o.echelle = echelle == "codes" ? ECHELLE_CODES : echelle == "fit" ? ECHELLE_AJUSTE : ECHELLE_VOLTS;
    const std::string sortie = chemin(pos[1]);
    const bool arb = QString(pos[1]).endsWith(".arb", Qt::CaseInsensitive);
    if (!arb && GenreExport(sortie) == EXPORT_AUCUN) {
        err("zempra-cli convert: OUT must end in .arb, .csv, .npy or .wav");
        return Usage;
    }
    if (MemeFichier(chemin(pos[0]), sortie)) {
        err(QString("zempra-cli convert: %1 is the input file: nothing written").arg(pos[1]));
        return Usage;
    }
    std::vector<double> codes;
    std::string message;
    ErreurImport erreur;
    const int lu = LitForme(chemin(pos[0]), &codes, &message, o, &erreur);
    if (lu != FORME_OK) {
        if (erreur.code != IMP_OK) message = MessageImport(erreur, 1);
        err(QString("zempra-cli convert: %1: %2")
                .arg(pos[0], lu == FORME_ERR_EXTENSION ? QString("unknown input kind (by extension)")
                                                       : QString::fromStdString(message)));
        return BadInput;
    }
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
