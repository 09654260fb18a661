// zempra-cli: the options every instrument command takes, and the link they open.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace instrument {
class Generator;
}

namespace cli {

struct Globales {
    QString resource;   // as given to --resource, made a resource name
    QString sim;        // RQ7310 or RQ7320
    unsigned timeoutMs = 1000;
    bool dryRun = false;
    bool json = false;
};

// The global options: --resource, --sim, --timeout, --dry-run, and --json when `json`.
void addGlobalOptions(QCommandLineParser& p, bool json = false);
// Parses the command's arguments. Returns -1 to go on; otherwise the exit status to end with,
// after printing the command's help (--help) or the usage error.
int parse(QCommandLineParser& p, const QStringList& args, const QString& command, Globales* g);
// Options of the global set that take a value (for the dispatcher).
bool globalOptionTakesValue(const QString& arg);

// Opens the generator: --resource, --sim, ZEMPRA_RESOURCE, else the first one on USB. With
// --dry-run nothing is opened: every write is printed instead, and nothing is ever read.
// Returns Ok, or Instrument with the reason on standard error.
int openLink(const Globales& g);
void closeLink();

// The generator every instrument command works on (its session opened by openLink).
instrument::Generator& generator();

// The resource the link went to ("" in a dry run or before openLink).
QString linkResource();

}   // namespace cli
