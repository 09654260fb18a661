// zempra-cli upload, download: waveform files to and from the generator's ten user stores.
#include "cli/commands.h"
#include "cli/lecture.h"
#include "cli/liaison.h"
#include "core/formes.h"
#include "instrument/generator.h"
#include "instrument/verification.h"
#include "langue/messages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cli {

namespace {

QString joined(const std::vector<std::string>& v) {
    QStringList l;
    for (const std::string& s : v) l << QString::fromStdString(s);
    return l.join(", ");
}

// The option is required: an absent one is refused just like text, 0 or 11. *store is written even
// on refusal, so it has meaning only when this returns true.
bool storeNumber(const QCommandLineParser& p, const QString& command, int* store) {
    bool ok = false;
    *store = p.value("store").toInt(&ok);
    if (!p.isSet("store") || !ok || *store < 1 || *store > 10) {
        err(QString("zempra-cli %1: --store takes a store number from 1 to 10").arg(command));
        return false;
    }
    return true;
}

bool real(const QCommandLineParser& p, const char* name, double low, double high, double* v) {
    if (!p.isSet(name)) return true;
    bool ok = false;
    *v = p.value(name).toDouble(&ok);
    if (ok && std::isfinite(*v) && *v >= low && *v <= high) return true;
    err(QString("zempra-cli upload: --%1 takes a number from %2 to %3").arg(name).arg(low).arg(high));
    return false;
}

}   // namespace

// Everything that can be checked without the generator comes first: options, then the file. The
// link is opened only when there is a waveform to send.
int runUpload(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        QString("Sends a waveform file (%1) to a user store of the generator.").arg(joined(ExtensionsLues())));
    p.addPositionalArgument("FILE", "The waveform file.");
    p.addOption({"store", "User store, 1 to 10.", "N"});
    p.addOption({"name", "Name the store shows (default ARB).", "S"});
    p.addOption({"freq", "Frequency in Hz (default 1000).", "HZ"});
    p.addOption({"amp", "Amplitude in volts, 0 to 20 (default 1).", "V"});
    p.addOption({"offset", "DC offset in volts, -10 to 10 (default 0).", "V"});
    p.addOption({"verify", "Read the store back and compare it with what was sent."});
    addReadingOptions(p);
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "upload", &g); e >= 0) return e;
    if (p.positionalArguments().size() != 1) {
        err("zempra-cli upload: one FILE expected (zempra-cli upload --help)");
        return Usage;
    }
    int store = 0;
    double freq = 1000, amp = 1, offset = 0;
    if (!storeNumber(p, "upload", &store)) return Usage;
    // the model's own is checked once connected
    const double ceiling = instrument::modelNamedIn(g.sim == "RQ7310" ? "RQ7310" : "RQ7320")->maxFrequency;
    // The checks stop at the first refusal, so one message is printed for each run. The low limit
    // of --freq shuts out zero and negative values, while --amp may be 0.
    if (!real(p, "freq", 1e-6, ceiling, &freq) || !real(p, "amp", 0, 20, &amp) || !real(p, "offset", -10, 10, &offset))
        return Usage;
    QByteArray name = p.isSet("name") ? p.value("name").toLatin1() : QByteArray("ARB");
    if (!instrument::NomStockValide(name.toStdString())) {
        err("zempra-cli upload: --name may not hold a comma or a line end");
        return Usage;
    }
    // Latin-1 holds one byte per character, so the name is cut to 63 characters: one of 80 loses
    // its last 17. The validity check above has already seen the whole name.
    if (name.size() > 63) name.truncate(63);

    // The file first, read as convert reads it (--scale volts through --amp and --offset): a bad
    // one sends nothing.
    OptionsImport lecture;
    ResumeImport resume;
    // The reader fills this summary through the pointer, so it has to live until reportReading has
    // used it.
    lecture.resume = &resume;
    const QString file = p.positionalArguments()[0];
    if (!readingOptions(p, "upload", file, &lecture)) return Usage;
    // Both must be set before the file is read, because --scale volts uses them to turn volts into
    // codes.
    lecture.amplitude = amp;
    lecture.offset = offset;
    // An amplitude of 0 gives volts no range to be scaled into. The other scales do not need it,
    // so --amp 0 stays valid there.
    if (lecture.echelle == ECHELLE_VOLTS && !(amp > 0)) {
        err("zempra-cli upload: --scale volts needs --amp above 0");
        return Usage;
    }
    std::vector<double> points;
    std::string why;
    ErreurImport erreur;
    if (LitForme(chemin(file), &points, &why, lecture, &erreur) != FORME_OK) {
        // A reader that set an error code has its message built from that code; otherwise the text
        // it left in why is printed.
        if (erreur.code != IMP_OK) why = MessageImport(erreur, 1);
        err(QString("zempra-cli upload: %1 %2").arg(file, QString::fromStdString(why)));
        return BadInput;
    }
    // Reported before the link opens, so the user sees how the file was understood even if no
    // generator answers.
    reportReading(p, file, resume);
    if (int e = openLink(g); e != Ok) return e;
    instrument::Generator& gen = generator();
    const double modelCeiling = gen.model().maxFrequency;
    // The first check used a ceiling chosen from --sim alone; this one uses the connected model. A
    // dry run has no connected model to hold the value against.
    if (!g.dryRun && freq > modelCeiling) {
        err(QString("zempra-cli upload: this generator goes up to %1 Hz").arg(modelCeiling, 0, 'f', 0));
        closeLink();
        return Usage;
    }
    core::Waveform onde;
    // The smaller of the two sizes keeps the copy inside both the points read and the waveform.
    std::copy_n(points.begin(), std::min<size_t>(points.size(), core::kPoints), onde.data());
    int e = Ok;
    const instrument::Status st = gen.upload(store, name.toStdString(), onde, freq, amp, offset);
    if (!st) {
        // A failed transfer is the link's fault and ends with Instrument. Any other error means
        // the request itself was not accepted, which counts as a usage error.
        const bool transfer = st.error().code == instrument::Code::Transfer;
        err(QString("zempra-cli upload: store %1 not sent (%2)").arg(store).arg(transfer ? "link lost" : "refused"));
        e = transfer ? Instrument : Usage;
    } else if (p.isSet("verify") && !g.dryRun) {
        // Nothing can be read in a dry run, so --verify is passed over there; otherwise the store
        // just written is read back in the same session.
        const instrument::Result<core::Waveform> lu = gen.download(store);
        if (!lu) {
            err(QString("zempra-cli upload: store %1 could not be read back").arg(store));
            // The count decides the branch: 0 differing points falls through to the success
            // message, and the other fields describe the first difference only.
            e = Instrument;
        } else if (const instrument::StoreMismatch m = instrument::compareStore(onde.data(), lu->data(), core::kPoints);
                   m.count) {
            err(QString("zempra-cli upload: store %1 differs from the file in %2 points; first at point %3 "
                        "(sent %4, read %5)")
                    .arg(store)
                    .arg(m.count)
                    .arg(m.first)
                    .arg(m.sent)
                    .arg(m.read));
            e = Instrument;
        } else {
            out(QString("store %1 verified: %2 points").arg(store).arg(core::kPoints));
        }
    }
    closeLink();
    return e;
}

int runDownload(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        QString("Reads a user store of the generator into a waveform file (%1).").arg(joined(ExtensionsEcrites())));
    p.addOption({"store", "User store, 1 to 10.", "N"});
    p.addOption({{"o", "output"}, "The file written; its extension gives the format.", "FILE"});
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "download", &g); e >= 0) return e;
    int store = 0;
    if (!storeNumber(p, "download", &store)) return Usage;
    const QString file = p.value("output");
    if (file.isEmpty() || !p.positionalArguments().isEmpty()) {
        err("zempra-cli download: -o FILE expected (zempra-cli download --help)");
        return Usage;
    }
    const std::vector<std::string> exts = ExtensionsEcrites();
    // Brought to the form of the list, a dot and lower case: "Wave.CSV" gives ".csv". A name
    // without an extension gives ".", which is refused, before any link is opened.
    const std::string ext = "." + QFileInfo(file).suffix().toLower().toStdString();
    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) {
        err(QString("zempra-cli download: %1: the extension gives no format (%2)").arg(file, joined(exts)));
        return Usage;
    }
    if (int e = openLink(g); e != Ok) return e;
    // An empty store holds nothing to write: said as such, no file of zeros.
    if (!g.dryRun) {
        const instrument::Result<std::vector<std::string>> noms = generator().storeNames();
        // Names count from 0, so store 3 is entry 2. If the names could not be read, or the list
        // is too short, the download below is tried and reports its own error.
        if (noms && size_t(store) <= noms->size() && instrument::StockNomVide((*noms)[size_t(store) - 1].c_str())) {
            err(QString("zempra-cli download: store %1 is empty; nothing written").arg(store));
            closeLink();
            return BadInput;
        }
    }
    // Called in a dry run too, so that the command it sends is printed; the result is then
    // ignored.
    const instrument::Result<core::Waveform> lu = generator().download(store);
    int e = Ok;
    if (g.dryRun) {
        // nothing came back: nothing to write
    } else if (!lu) {
        err(QString("zempra-cli download: store %1 %2")
                .arg(store)
                .arg(lu.error().code == instrument::Code::Transfer ? "could not be read (link lost or no reply)"
                                                                   : "sent no waveform"));
        e = Instrument;
    } else {
        std::string why;
        // A file that cannot be written ends with BadInput, as the generator did its part.
        if (EcritForme(chemin(file), lu->data(), &why) != FORME_OK) {
            err(QString("zempra-cli download: %1 %2").arg(file, QString::fromStdString(why)));
            e = BadInput;
        }
    }
    closeLink();
    return e;
}

}   // namespace cli
