// zempra-cli: global options, the link to the generator, the dry-run recorder.
#include "cli/liaison.h"

#include "cli/commands.h"
#include "instrument/address.h"
#include "instrument/generator.h"
#include "langue/catalogue.h"
#include "platform/visa/backend.h"
#include "simulator/visa_backend.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace cli {

namespace {

// Name of the resource last opened with success. openLink sets it as its final step, so a failed
// opening does not change it, and closeLink does not clear it.
QString ouverte;
constexpr int kAnglais = 1;   // the catalogue's English texts

// Writes are printed one per line, a binary block by its header and length; reads get nothing.
class DryConnection : public visa::Connection {
public:
    // Claims the full count as written, so the sender sees a complete transfer and carries on with
    // its next command.
    visa::Status write(const uint8_t* data, size_t count, size_t* written, uint32_t) override {
        *written = count;
        // Built with its length, so zero bytes inside a block do not end the text. The line ends
        // are stripped from this copy for display only.
        std::string t(reinterpret_cast<const char*>(data), count);
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
        if (t.empty()) return VI_SUCCESS;
        size_t binaire = 0;
        while (binaire < t.size()) {
            // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative.
            const unsigned char c = static_cast<unsigned char>(t[binaire]);
            if (c < 0x20 || c >= 0x7F) break;
            ++binaire;
        }
        if (binaire < t.size()) {
            // A block starts after the header's last comma before the first byte that is not text.
            const size_t virgule = t.rfind(',', binaire);
            // The first data bytes may happen to be printable, so the block can begin before the
            // byte that stopped the scan; the comma finds its true start. With no comma, the block
            // starts at that byte.
            const size_t debut = virgule == std::string::npos ? binaire : virgule + 1;
            // Its data are 16-bit words: an odd last byte is the line end added after them.
            size_t octets = count - debut;
            // Measured on the original count, since the stripping above may have removed data
            // bytes equal to a line end. For 16384 words and a line feed, 32769 bytes remain after
            // the header and 32768 are shown.
            if (octets % 2 == 1 && data[count - 1] == '\n') --octets;
            t = t.substr(0, debut) + "[" + std::to_string(octets) + " bytes]";
        }
        out(QString::fromLatin1(t.data(), qsizetype(t.size())));
        return VI_SUCCESS;
    }
    visa::Status read(uint8_t*, size_t, size_t* got, uint32_t) override {
        *got = 0;
        // A timeout with no bytes is what a silent instrument gives, so code that reads meets a
        // case it must handle anyway.
        return VI_ERROR_TMO;
    }
    visa::Status readToTerm(uint8_t*, size_t, size_t* got, uint32_t, uint8_t) override {
        *got = 0;
        return VI_ERROR_TMO;
    }
};

// Accepts any resource name and gives each opening its own recorder. It finds nothing, because a
// dry run has no instruments to list.
class DryBackend : public visa::Backend {
public:
    const char* name() const override { return "dry-run"; }
    std::vector<Found> find() override { return {}; }
    bool handles(const std::string&) const override { return true; }
    visa::Status open(const std::string&, uint32_t, std::unique_ptr<visa::Connection>* out) override {
        *out = std::make_unique<DryConnection>();
        return VI_SUCCESS;
    }
};

}   // namespace

void addGlobalOptions(QCommandLineParser& p, bool json) {
    p.addHelpOption();
    p.addOption({"resource", "The generator's VISA resource (or host, host:port).", "RES"});
    p.addOption({"sim", "The simulated generator, in this process.", "RQ7310|RQ7320"});
    p.addOption({"timeout", "I/O timeout in milliseconds (default 1000).", "MS"});
    p.addOption({"dry-run", "Print every command instead of sending it; nothing is read."});
    if (json) p.addOption({"json", "Machine-readable output."});
}

// Matches only when the value is a separate argument. In "--timeout=500" the value is part of the
// same argument, and the dispatcher has no following one to skip.
bool globalOptionTakesValue(const QString& arg) { return arg == "--resource" || arg == "--sim" || arg == "--timeout"; }

int parse(QCommandLineParser& p, const QStringList& args, const QString& command, Globales* g) {
    // Has to precede the parsing: it makes "-sim" one long option instead of the three short ones
    // s, i and m.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!p.parse(args)) {
        err(QString("zempra-cli %1: %2 (zempra-cli %1 --help)").arg(command, p.errorText()));
        return Usage;
    }
    if (p.isSet("help")) {
        QString text = p.helpText();
        const qsizetype fin = text.indexOf(" [options]");
        // Qt's usage line names the executable alone. "Usage: " is 7 characters, so the text from
        // there to " [options]" is replaced by the program and command names; help with another
        // layout is printed unchanged.
        if (text.startsWith("Usage: ") && fin > 0) text.replace(7, fin - 7, "zempra-cli " + command);
        out(text.trimmed());
        return Ok;
    }
    if (p.isSet("resource") && p.isSet("sim")) {
        err(QString("zempra-cli %1: --resource and --sim exclude each other").arg(command));
        return Usage;
    }
    if (p.isSet("resource")) {
        // An empty result means the text could not be made into a resource name.
        const std::string r = AdresseVersRessource(p.value("resource").toStdString());
        if (r.empty()) {
            err(QString("zempra-cli %1: '%2' is no resource, host or host:port").arg(command, p.value("resource")));
            return Usage;
        }
        g->resource = QString::fromStdString(r);
    }
    if (p.isSet("sim")) {
        // Upper-cased before the comparison, so rq7310 is accepted, and later code can compare
        // with the exact names.
        g->sim = p.value("sim").toUpper();
        if (g->sim != "RQ7310" && g->sim != "RQ7320") {
            err(QString("zempra-cli %1: --sim takes RQ7310 or RQ7320").arg(command));
            return Usage;
        }
    }
    if (p.isSet("timeout")) {
        bool ok = false;
        const uint t = p.value("timeout").toUInt(&ok);
        if (!ok || t == 0 || t > 600000) {
            err(QString("zempra-cli %1: --timeout takes 1 to 600000 ms").arg(command));
            return Usage;
        }
        g->timeoutMs = t;
    }
    g->dryRun = p.isSet("dry-run");
    // Commands that take no JSON never declare the option, and QCommandLineParser warns when isSet
    // is asked about an undeclared one; the first test avoids that.
    g->json = p.optionNames().contains("json") && p.isSet("json");
    return -1;
}

instrument::Generator& generator() {
    // Created and connected on the first call only. Later calls return the same object, so a
    // command works on the session openLink opened, and a lost link is reported once rather than
    // once per call.
    static instrument::Generator* g = [] {
        auto* g = new instrument::Generator;   // lives as long as the process
        QObject::connect(g, &instrument::Generator::linkLost,
                         [] { err(QString("zempra-cli: %1: %2").arg(erreur[kAnglais], lien_perdu[kAnglais])); });
        return g;
    }();
    return *g;
}

int openLink(const Globales& g) {
    instrument::Generator& gen = generator();
    std::string resource = g.resource.toStdString();
    // parse refuses --sim together with --resource, so this does not replace a resource the user
    // named.
    if (!g.sim.isEmpty()) resource = sim::visaResourceName(g.sim == "RQ7310" ? sim::Model::RQ7310 : sim::Model::RQ7320);
    if (resource.empty()) {
        const char* env = std::getenv("ZEMPRA_RESOURCE");
        // An empty variable counts as unset, and the search on USB still takes place.
        if (env && *env) resource = env;
    }
    if (g.dryRun) {
        // The other backends are removed first, so that whatever name is opened below reaches the
        // recorder and no real instrument.
        visa::clearBackends();
        visa::registerBackend(std::make_shared<DryBackend>());
        gen.setPause([](double) {});   // no instrument to wait for
        ViSession rm = 0, session = 0;
        viOpenDefaultRM(&rm);
        const int st =
            viOpen(rm, resource.empty() ? "TCPIP0::dry-run::INSTR" : resource.c_str(), VI_NO_LOCK, 0, &session);
        // Not identified: a missing reply is no lost link.
        gen.adopt(rm, st == VI_SUCCESS ? session : 0,
                  *instrument::modelNamedIn(g.sim == "RQ7310" ? "RQ7310" : "RQ7320"), false);
        return st == VI_SUCCESS ? Ok : Instrument;
    }
    if (resource.empty()) {
        ViSession rm = 0;
        viOpenDefaultRM(&rm);
        ViFindList list = 0;
        ViChar found[VI_FIND_BUFLEN] = "";
        // Only USB instruments with this manufacturer ID match, and the first one found is taken.
        // VI_NULL skips the count, as no further match is asked for.
        const int st = viFindRsrc(rm, "USB?*INSTR{VI_ATTR_MANF_ID == 0xF4ED}", &list, VI_NULL, found);
        viClose(rm);
        if (st != VI_SUCCESS) {
            err("zempra-cli: no generator found on USB (--resource or --sim names one)");
            return Instrument;
        }
        resource = found;
    }
    if (!gen.open(resource, g.timeoutMs)) {
        err(QString("zempra-cli: no RQ7310 or RQ7320 answers at %1").arg(QString::fromStdString(resource)));
        return Instrument;
    }
    ouverte = QString::fromStdString(resource);
    return Ok;
}

// Each command calls this on every path after openLink has returned Ok, including those that end
// in an error.
void closeLink() { generator().close(); }

QString linkResource() { return ouverte; }

}   // namespace cli
