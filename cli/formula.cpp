// zempra-cli formula EXPR -o OUT [--first F] [--last L] [--frequency HZ]: the formula over the span on a
// zero buffer.
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/formes.h"
#include "core/formule.h"
#include "core/waveform.h"
#include "langue/messages.h"

namespace cli {

namespace {

// Writes the waveform in the format OUT's extension names; false with a message when it cannot.
bool Ecrit(const QString& chemin, const std::vector<double>& onde) {
    std::string message;
    // The qualifier is needed: the parameter chemin hides the function of that name.
    const int r = EcritForme(cli::chemin(chemin), onde.data(), &message);
    // An unsupported extension comes to light here, after the formula has been evaluated, and gets
    // its own message with the formats that can be written.
    if (r == FORME_ERR_EXTENSION) {
        err(QString("zempra-cli formula: cannot write '.%1' files (known: .arb, .csv, .npy, .wav)")
                .arg(QFileInfo(chemin).suffix().toLower()));
        return false;
    }
    if (r != FORME_OK) {
        err(QString("zempra-cli formula: cannot write %1").arg(chemin));
        return false;
    }
    return true;
}

}   // namespace

// Checks the options, evaluates EXPR into its span of a zeroed buffer, limits the values to the
// 14-bit range and writes the whole buffer, not just the span. A wrong option gives Usage; a
// formula that fails or a file that cannot be written gives BadInput.
int formula(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "Evaluates EXPR, a formula of t (0 <= t < 1 across the span), n (the point number), ts (seconds from\n"
        "the span's first point) and f (the playback frequency, HZ: one period is the 16384 points), over points\n"
        "FIRST..LAST of a zero waveform of 16384 points; values are limited to -8192..8191.\n"
        "A formula that starts with '-' goes after --: zempra-cli formula -o OUT -- \"-8191*t\"");
    p.addHelpOption();
    p.addPositionalArgument("EXPR", "the formula, e.g. \"8191*sin(2*pi*t)\"");
    p.addOption({{"o", "output"}, "waveform file to write (.arb, .csv, .npy, .wav)", "OUT"});
    p.addOption({"first", "first point of the span (default 0)", "F", "0"});
    p.addOption({"last", "last point of the span (default 16383)", "L", "16383"});
    p.addOption({"frequency", "playback frequency for ts and f, in Hz (default 1000)", "HZ", "1000"});
    if (!p.parse(args)) {
        err("zempra-cli formula: " + p.errorText());
        return Usage;
    }
    if (p.isSet("help")) {
        QString aide = p.helpText().trimmed();
        // Qt's usage line names the program alone; its first word is replaced so that the command
        // is shown as well.
        aide.replace(QRegularExpression("^Usage: \\S+"), "Usage: zempra-cli formula");
        out(aide);
        return Ok;
    }
    // Prints the reason and hands back the status, so that each check below can report and return
    // in one statement.
    auto usage = [](const QString& why) {
        err("zempra-cli formula: " + why + " (zempra-cli formula --help)");
        return Usage;
    };
    bool okF = false, okL = false;
    // toInt gives 0 for text that is not a number, which would pass as a valid first point: the
    // flags are what tell the two apart.
    const int first = p.value("first").toInt(&okF), last = p.value("last").toInt(&okL);
    if (p.positionalArguments().size() != 1) return usage("one EXPR expected");
    if (!p.isSet("output")) return usage("-o OUT expected");
    if (!okF || first < 0 || first >= core::kPoints)
        return usage(QString("--first takes a point number from 0 to %1, not '%2'")
                         .arg(core::kPoints - 1)
                         .arg(p.value("first")));
    // Comes after the check of --first, whose value serves as the lower bound here and appears in
    // the message. Both ends are included: --first 5 --last 5 is a span of one point.
    if (!okL || last < first || last >= core::kPoints)
        return usage(QString("--last takes a point number from --first (%1) to %2, not '%3'")
                         .arg(first)
                         .arg(core::kPoints - 1)
                         .arg(p.value("last")));
    bool okH = false;
    const double frequence = p.value("frequency").toDouble(&okH);
    if (!okH || !(frequence > 0.0) || !std::isfinite(frequence))
        return usage(QString("--frequency takes a frequency above 0 in Hz, not '%1'").arg(p.value("frequency")));
    const std::string expr = p.positionalArguments().front().toStdString();
    std::vector<double> onde(core::kPoints, 0.0);
    // The pointer is moved to the start of the span: with 100..199 the results go to onde[100] to
    // onde[199], and the other points keep their zero.
    const ResultatFormule r = EvalueFormule(expr, first, last, onde.data() + first, frequence);
    if (!r.Ok()) {
        err("zempra-cli formula: " + QString::fromStdString(TexteErreurFormule(r, 1)));
        // Shows the formula again with a caret under the place of the error. Both lines start with
        // two spaces, so position 3 puts the caret under the fourth character. An empty formula
        // has nothing to point at.
        if (r.position >= 0 && r.erreur != ErreurFormule::Vide) {
            err("  " + QString::fromStdString(expr));
            err("  " + QString(r.position, ' ') + "^");
        }
        return BadInput;
    }
    // Values beyond the 14-bit range are clipped, and said so.
    int ecretes = 0;
    double bas = 0.0, haut = 0.0;
    // The loop covers the whole buffer, but points outside the span are zero and cannot be
    // counted, so the message may relate the count to the length of the span.
    for (double& v : onde) {
        if (v < -8192.0 || v > 8191.0) {
            // The first value out of range sets both extremes. Starting from 0 instead, values of
            // 9000 and 10000 would be reported as "from 0 to 10000" rather than from 9000.
            bas = ecretes ? std::min(bas, v) : v;
            haut = ecretes ? std::max(haut, v) : v;
            ++ecretes;
        }
        v = std::clamp(v, -8192.0, 8191.0);
    }
    // Clipping is a warning on standard error: the file is still written and the status stays Ok.
    if (ecretes)
        err(QString("zempra-cli formula: %1 of %2 values outside -8192..8191 (from %3 to %4) clipped")
                .arg(ecretes)
                .arg(last - first + 1)
                .arg(bas, 0, 'g', 6)
                .arg(haut, 0, 'g', 6));
    return Ecrit(p.value("output"), onde) ? Ok : BadInput;
}

}   // namespace cli
