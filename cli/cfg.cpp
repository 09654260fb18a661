// zempra-cli cfg save, cfg send: both channels' settings to and from a .cfg file.
#include "cli/commands.h"
#include "cli/liaison.h"
#include "driver/rq7310.h"
#include "remote/transfert.h"

namespace cli {

namespace {

// In a dry run no reply comes: the queries of a save are shown, each of them.
void showQueries() {
    for (int ch = 0; ch < 2; ++ch) {
        int i[8];
        double d[8];
        rq7310_Setup(ch, &i[0], &d[0], &i[1], &d[1], &d[2], &d[3], &d[4], &i[2]);
        rq7310_getModulation(ch, &i[0], &d[0], &d[1], &d[2], &i[1], &i[2]);
        rq7310_getSweep(ch, &i[0], &d[0], &d[1], &d[2], &i[1], &i[2], &i[3], &i[4]);
        rq7310_getBurst(ch, &i[0], &i[1], &d[0], &d[1], &i[2], &i[3], &i[4]);
    }
    for (int ch = 0; ch < 2; ++ch) {   // the ninth line
        int a = 0;
        rq7310_getArb(ch, &a);
    }
}

}   // namespace

int runCfg(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(
        "save: writes both channels' settings, as read from the generator, to a .cfg file.\n"
        "send: programs both channels from a .cfg file (a mode off in the file is left as it is).");
    p.addPositionalArgument("save|send", "What to do.");
    p.addPositionalArgument("FILE", "The .cfg file.");
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "cfg", &g); e >= 0) return e;
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 2 || (pos[0] != "save" && pos[0] != "send")) {
        err("zempra-cli cfg: 'save FILE' or 'send FILE' expected (zempra-cli cfg --help)");
        return Usage;
    }
    const std::string file = pos[1].toStdString();
    if (pos[0] == "send") {
        const int v = VerifieConfig(file);   // a bad file sends nothing
        if (v != CFG_OK) {
            err(QString("zempra-cli cfg send: %1 %2")
                    .arg(pos[1])
                    .arg(v == CFG_ERR_OUVERTURE ? "cannot be read"
                                                : "is not a configuration file of eight or nine lines"));
            return BadInput;
        }
    }
    if (int e = openLink(g); e != Ok) return e;
    int e = Ok;
    if (pos[0] == "send") {
        if (LitConfig(file) != CFG_OK) {
            err("zempra-cli cfg send: the generator stopped answering");
            e = Instrument;
        }
    } else if (g.dryRun) {
        showQueries();
    } else {
        const int r = EcritConfig(file);
        if (r == CFG_ERR_GENERATEUR) {
            err("zempra-cli cfg save: the generator did not answer every query; nothing written");
            e = Instrument;
        } else if (r != CFG_OK) {
            err(QString("zempra-cli cfg save: %1 cannot be written").arg(pos[1]));
            e = BadInput;
        }
    }
    closeLink();
    return e;
}

}   // namespace cli
