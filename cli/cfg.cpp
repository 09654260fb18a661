// zempra-cli cfg save, cfg send: both channels' settings to and from a .cfg file.
#include "cli/commands.h"
#include "cli/liaison.h"
#include "instrument/configuration.h"
#include "instrument/generator.h"

namespace cli {

namespace {

// In a dry run no reply comes: the queries of a save are shown, each of them.
void showQueries() {
    instrument::Generator& g = generator();
    for (int ch = 0; ch < 2; ++ch) {
        g.basicWave(ch);
        g.modulation(ch);
        g.sweep(ch);
        g.burst(ch);
    }
    // A second loop, so that these two calls come after the eight above: four for channel 0, four
    // for channel 1, then arb for each.
    for (int ch = 0; ch < 2; ++ch) g.arb(ch);   // the ninth line
}

}   // namespace

// Settles what can fail without the generator first: the options, the action word, and for send
// the file itself. The link is opened after that, and the status of the transfer is held in e
// until the link is closed.
int runCfg(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "save: writes both channels' settings, as read from the generator, to a .cfg file.\n"
        "send: programs both channels from a .cfg file (a mode off in the file is left as it is).");
    p.addPositionalArgument("save|send", "What to do.");
    p.addPositionalArgument("FILE", "The .cfg file.");
    addGlobalOptions(p);
    Globales g;
    // A result of 0 or more is an exit status and ends the command here, Ok being 0; a negative
    // one means carry on.
    if (int e = parse(p, args, "cfg", &g); e >= 0) return e;
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 2 || (pos[0] != "save" && pos[0] != "send")) {
        err("zempra-cli cfg: 'save FILE' or 'send FILE' expected (zempra-cli cfg --help)");
        return Usage;
    }
    const std::string file = chemin(pos[1]);
    if (pos[0] == "send") {
        // Comes ahead of openLink, so a missing or malformed file ends with BadInput without the
        // generator being contacted, in a dry run as well.
        const int v = instrument::checkConfiguration(file);   // a bad file sends nothing
        if (v != instrument::CFG_OK) {
            err(QString("zempra-cli cfg send: %1 %2")
                    .arg(pos[1])
                    .arg(v == instrument::CFG_ERR_OUVERTURE ? "cannot be read"
                                                            : "is not a configuration file of eight or nine lines"));
            return BadInput;
        }
    }
    // Past this point no branch may return by itself: each sets e and falls through to
    // closeLink().
    if (int e = openLink(g); e != Ok) return e;
    int e = Ok;
    // A send takes the same path in a dry run, as it has commands to show; a save depends on
    // replies and needs its own branch below.
    if (pos[0] == "send") {
        if (instrument::sendConfiguration(generator(), file) != instrument::CFG_OK) {
            err("zempra-cli cfg send: the generator stopped answering");
            e = Instrument;
        }
    } else if (g.dryRun) {
        showQueries();
    } else {
        const int r = instrument::saveConfiguration(generator(), file);
        // The two failures of a save have separate statuses: 3 when the generator is the cause, 2
        // when the file is.
        if (r == instrument::CFG_ERR_GENERATEUR) {
            err("zempra-cli cfg save: the generator did not answer every query; nothing written");
            e = Instrument;
        } else if (r != instrument::CFG_OK) {
            err(QString("zempra-cli cfg save: %1 cannot be written").arg(pos[1]));
            e = BadInput;
        }
    }
    closeLink();
    return e;
}

}   // namespace cli
