// zempra-cli: the reading options convert and upload share (column, channel, variable, interval,
// scaling, resampling, separator, decimal mark, step, quiet) and the report of what was read.
#pragma once
#include <QCommandLineParser>

#include "core/import_codec.h"

namespace cli {

void addReadingOptions(QCommandLineParser& p);
// Fills everything but the amplitude and offset for `file` (without --resample: the file's default, as the
// window chooses it); false after a usage error written on standard error (prefixed "zempra-cli COMMAND: ").
bool readingOptions(const QCommandLineParser& p, const QString& command, const QString& file, OptionsImport* o);
// "FILE: column 2 of 3, 2500 values, scaled to codes: fit to full scale" on standard error, unless
// --quiet; files read whole (.arb, .trc) give no report.
void reportReading(const QCommandLineParser& p, const QString& file, const ResumeImport& r);

}   // namespace cli
