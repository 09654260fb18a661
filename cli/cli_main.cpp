// zempra-cli [global options] COMMAND [options]: the generator and its waveform files from a script.
#include <QCoreApplication>

#include "cli/commands.h"
#include "cli/liaison.h"
#include "simulator/visa_backend.h"

namespace {

// Lists the commands from the table, so a new entry appears here by itself. The width of -10 pads
// each name on the right to ten characters, which lines the summaries up.
void usage() {
    QString text =
        "Usage: zempra-cli [global options] COMMAND [options]\n"
        "       zempra-cli COMMAND --help\n\nCommands:\n";
    int n = 0;
    const cli::Command* c = cli::commands(&n);
    for (int i = 0; i < n; ++i) text += QString("  %1  %2\n").arg(QString(c[i].name), -10).arg(c[i].summary);
    text +=
        "\nGlobal options (before or after the command):\n"
        "  --resource RES        the generator's VISA resource, or host, or host:port\n"
        "  --sim RQ7310|RQ7320   the simulated generator, in this process\n"
        "  --timeout MS          I/O timeout in milliseconds (default 1000)\n"
        "  --dry-run             print every command instead of sending it\n"
        "  --json                machine-readable output of list and idn\n"
        "  --version             print the version and exit\n"
        "\nExit status: 0 done, 1 usage error, 2 bad file (nothing sent), 3 instrument error.";
    cli::out(text);
}

}   // namespace

// Finds the command name behind any leading global options, rebuilds the arguments in the form a
// command's parser expects, and hands over; what the command returns is the exit status.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zempra-cli");
    sim::registerVisaBackend();
    QStringList args;   // from the bytes: a file name that is not UTF-8 stays itself
    for (int i = 0; i < argc; ++i) args << cli::argument(argv[i]);
    // Global options may come before the command: they move behind its name.
    qsizetype at = 1;
    // An option with a separate value counts for two: with "--timeout 500 idn", at goes from 1 to
    // 3. If the value is absent, at can pass the end of the list, which is why the tests below
    // compare with size() before indexing.
    while (at < args.size() && args[at].startsWith("--") && args[at] != "--help" && args[at] != "--version")
        at += cli::globalOptionTakesValue(args[at]) ? 2 : 1;
    if (at < args.size() && args[at] == "--version") {
        cli::out("zempra-cli (ZEMPRA) " ZEMPRA_VERSION);
        return cli::Ok;
    }
    if (at >= args.size() || args[at] == "--help" || args[at] == "-h" || args[at] == "help") {
        usage();
        // The same text either way, but a call without a command counts as a usage error while a
        // request for help succeeds.
        return at >= args.size() ? cli::Usage : cli::Ok;
    }
    const QString name = args[at];
    const QStringList globals = args.mid(1, at - 1);
    // Removes the leading options and the command name in one go, at entries from index 1; the
    // options are then put back in their order. With "zempra-cli --json list X", at is 2 and the
    // command receives "zempra-cli --json X".
    args.remove(1, at);
    for (qsizetype i = 0; i < globals.size(); ++i) args.insert(1 + i, globals[i]);
    int n = 0;
    const cli::Command* c = cli::commands(&n);
    for (int i = 0; i < n; ++i)
        if (name == c[i].name) return c[i].run(args);
    cli::err(QString("zempra-cli: unknown command '%1' (zempra-cli --help lists them)").arg(name));
    return cli::Usage;
}
