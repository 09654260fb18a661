// zempra-cli COMMAND [options]: the generator and its waveform files from a script.
#include <QCoreApplication>

#include "cli/commands.h"
#include "shell/callbacks.h"
#include "simulator/visa_backend.h"

static void usage() {
    QString text =
        "Usage: zempra-cli COMMAND [options]\n"
        "       zempra-cli COMMAND --help\n\nCommands:\n";
    int n = 0;
    const cli::Command* c = cli::commands(&n);
    for (int i = 0; i < n; ++i) text += QString("  %1  %2\n").arg(QString(c[i].name), -10).arg(c[i].summary);
    cli::out(text.trimmed());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zempra-cli");
    sim::registerVisaBackend();
    RegisterAppCallbacks();
    QStringList args = app.arguments();
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        usage();
        return args.size() < 2 ? cli::Usage : cli::Ok;
    }
    const QString name = args[1];
    args.removeAt(1);
    int n = 0;
    const cli::Command* c = cli::commands(&n);
    for (int i = 0; i < n; ++i)
        if (name == c[i].name) return c[i].run(args);
    cli::err(QString("zempra-cli: unknown command '%1' (zempra-cli --help lists them)").arg(name));
    return cli::Usage;
}
