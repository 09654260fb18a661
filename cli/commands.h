// zempra-cli: the command table. Each command lives in its own file and is listed once in
// commands.cpp.
#pragma once
#include <QStringList>

#include <string>

namespace cli {

// Exit statuses shared by every command.
enum Exit { Ok = 0, Usage = 1, BadInput = 2, Instrument = 3 };

// args: the program name, then the command's own arguments (the command name removed), ready for
// a QCommandLineParser of the command's options.
using Run = int (*)(const QStringList& args);

struct Command {
    const char* name;
    const char* summary;   // one line for the general help
    Run run;
};

const Command* commands(int* count);

// The instrument commands (instrument.cpp, stores.cpp, cfg.cpp).
int runList(const QStringList& args);
int runIdn(const QStringList& args);
int runQuery(const QStringList& args);
int runWrite(const QStringList& args);
int runUpload(const QStringList& args);
int runDownload(const QStringList& args);
int runCfg(const QStringList& args);
// The commands, one file each.
int formula(const QStringList& args);
// The commands, one file each.
int convert(const QStringList& args);

// A command-line argument as text: bytes that are not UTF-8 become the lone surrogates U+DC80..U+DCFF,
// which chemin() turns back into the same bytes, so that any file name reaches open() as typed.
QString argument(const char* octets);
std::string chemin(const QString& argument);

// Messages for the user: errors go to standard error, results to standard output.
void err(const QString& text);
void out(const QString& text);

}   // namespace cli
