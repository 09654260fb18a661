/*
 * Turns command-line options into the settings for reading a waveform file, and reports afterwards
 * what was read. addReadingOptions must run before the parser parses, readingOptions after it, and
 * reportReading once the file reader has filled its summary. No state is kept here: the parser
 * carries the options from one step to the next. Each refused value goes through one local helper
 * that writes the usage error and returns false, so a caller only has to stop. Columns and
 * channels count from 1 on the command line and from 0 in the settings.
 */
#include "cli/lecture.h"

#include <cmath>

#include "cli/commands.h"

namespace cli {

namespace {

// An absent option returns true and leaves *v alone, so the caller's initial value is the default.
// When the option is given, *v is overwritten even if the value is then refused. With low 2,
// "--width 1" returns false.
bool integer(const QCommandLineParser& p, const char* name, qint64 low, qint64 high, qint64* v) {
    if (!p.isSet(name)) return true;
    bool ok = false;
    *v = p.value(name).toLongLong(&ok);
    return ok && *v >= low && *v <= high;
}

}   // namespace

void addReadingOptions(QCommandLineParser& p) {
    p.addOption({"column",
                 "Column of a text, 2-D .npy or .mat file, from 1 (default: the first numeric column that "
                 "does not rise steadily like a time or an index).",
                 "C"});
    p.addOption({"channel", "Channel of a sound file, from 1 (default 1).", "C"});
    p.addOption({"variable", "Variable of a .mat file (default: the first numeric one).", "NAME"});
    p.addOption({"start", "First sample of the interval (default 0).", "S"});
    p.addOption({"width", "Samples in the interval, at least 2 (default: to the end).", "W"});
    p.addOption({"scale", "codes, fit or volts (default fit; codes for ZEMPRA's own CSV export).", "MODE"});
    p.addOption({"resample",
                 "How the interval becomes 16384 points, taken as one period: pick (one sample each; the "
                 "default for a .trc trace), linear (the default for any other file) or sinc (band-limited).",
                 "HOW"});
    p.addOption({"separator", "Separator of a text file: comma, semicolon, tab or space (default: detected).", "SEP"});
    p.addOption({"decimal", "Decimal mark of a text file: point or comma (default: detected).", "MARK"});
    p.addOption({"step", "Step of a stepped simulator export (LTspice), from 1 (default 1).", "N"});
    p.addOption({"quiet", "Do not report what was read on standard error."});
}

bool readingOptions(const QCommandLineParser& p, const QString& command, const QString& file, OptionsImport* o) {
    // Returns false so that each check can report and leave in one statement.
    auto faux = [&](const QString& why) {
        err(QString("zempra-cli %1: %2 (zempra-cli %1 --help)").arg(command, why));
        return false;
    };
    // These are the values kept when an option is absent; a width of 0 stands for the rest of the
    // file, since --width itself accepts nothing below 2.
    qint64 colonne = 0, debut = 0, largeur = 0, pas = 1;
    if (p.isSet("column") && p.isSet("channel")) return faux("--column and --channel cannot both be given");
    // Both options fill the same field, so one name serves the check and the conversion. With
    // neither given, "column" is looked up, found unset, and passes.
    const char* nom = p.isSet("channel") ? "channel" : "column";
    if (!integer(p, nom, 1, INT32_MAX, &colonne)) return faux(QString("--%1 takes a number from 1").arg(nom));
    if (!integer(p, "start", 0, INT32_MAX, &debut)) return faux("--start takes a sample number from 0");
    if (!integer(p, "width", 2, INT32_MAX, &largeur)) return faux("--width is at least 2");
    if (!integer(p, "step", 1, 1000000, &pas)) return faux("--step takes a step number from 1");
    // The upper limit of INT32_MAX above makes the cast to int fit. "--column 3" gives 2, and -1
    // means that no column was named.
    o->colonne = p.isSet(nom) ? int(colonne - 1) : -1;
    o->debut = debut;
    o->largeur = largeur;
    o->texte.pas = int(pas);
    // Without --scale the mode already in the caller's settings stays. The words are compared
    // exactly, so "Volts" is refused.
    if (p.isSet("scale")) {
        const QString e = p.value("scale");
        if (e != "codes" && e != "fit" && e != "volts") return faux("--scale takes codes, fit or volts");
        o->echelle = e == "codes" ? ECHELLE_CODES : e == "fit" ? ECHELLE_AJUSTE : ECHELLE_VOLTS;
    }
    // The default that depends on the file is set first and --resample may then replace it; in the
    // other order the default would undo the user's choice.
    o->reechantillonnage = core::ReechantillonnageDefaut(file.toStdString());
    if (p.isSet("resample") && !core::LitReechantillonnage(p.value("resample").toStdString(), &o->reechantillonnage))
        return faux("--resample takes pick, linear or sinc");
    if (p.isSet("separator")) {
        const QString s = p.value("separator");
        // Accepts the word or the character itself, since a shell makes some of them awkward to
        // type. 0 marks a value that was not recognised and is refused on the next line.
        o->texte.separateur = s == "comma" || s == ","                    ? ','
                              : s == "semicolon" || s == ";"              ? ';'
                              : s == "tab" || s == "\t"                   ? '\t'
                              : s == "space" || s == "blanks" || s == " " ? ' '
                                                                          : 0;
        if (!o->texte.separateur) return faux("--separator takes comma, semicolon, tab or space");
    }
    if (p.isSet("decimal")) {
        const QString d = p.value("decimal");
        // The same scheme as the separator: the word or the mark itself, 0 for anything else.
        o->texte.decimale = d == "point" || d == "." ? '.' : d == "comma" || d == "," ? ',' : 0;
        if (!o->texte.decimale) return faux("--decimal takes point or comma");
    }
    // Tested after both options are in place. With a comma in both roles, "1,5" could be one
    // number or two fields.
    if (o->texte.separateur == ',' && o->texte.decimale == ',')
        return faux("--separator comma and --decimal comma cannot be read apart");
    if (p.isSet("variable")) o->variable = p.value("variable").toStdString();
    return true;
}

void reportReading(const QCommandLineParser& p, const QString& file, const ResumeImport& r) {
    // A reader that fills no summary leaves the kind at IMPORT_AUCUN, and there is nothing to
    // report.
    if (p.isSet("quiet") || r.genre == IMPORT_AUCUN) return;
    const char* mot = r.genre == IMPORT_SON ? "channel" : "column";
    const char* echelle = r.echelle == ECHELLE_CODES    ? "taken as codes"
                          : r.echelle == ECHELLE_AJUSTE ? "fit to full scale"
                                                        : "from volts";
    // The report goes to standard error, which keeps standard output for results. The stored
    // column counts from 0, so a value of 1 is shown as 2, the number --column would take.
    err(QString("%1: %2 %3 of %4, %5 values, scaled to codes: %6 (%7)")
            .arg(file, mot)
            .arg(r.colonne + 1)
            .arg(r.colonnes)
            .arg(r.valeurs)
            .arg(echelle, QString::fromStdString(r.description)));
}

}   // namespace cli
