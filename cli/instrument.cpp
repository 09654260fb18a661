// zempra-cli list, idn, query, write: the instruments found and plain exchanges.
#include "cli/commands.h"
#include "cli/liaison.h"
#include "instrument/address.h"
#include "instrument/generator.h"
#include "simulator/visa_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace cli {

namespace {

QString json(const QJsonValue& v) {
    return v.isArray() ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
                       : QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

QString kind(const std::string& resource) {
    switch (GenreRessource(resource,
                           {sim::visaResourceName(sim::Model::RQ7310), sim::visaResourceName(sim::Model::RQ7320)})) {
    case GenreLien::Usb: return "USB";
    case GenreLien::Lan: return "LAN";
    case GenreLien::Simule: return "simulated";
    default: return "VISA";
    }
}

// A command line's text as sent: a line end is added when it has none.
QByteArray line(const QString& text) {
    QByteArray b = text.toLatin1();
    if (!b.endsWith('\n') && !b.endsWith('\r')) b += '\n';
    return b;
}

int sendText(const QString& text) {
    const QByteArray b = line(text);
    if (!generator().send(std::string_view(b.constData(), size_t(b.size())))) {
        err("zempra-cli: the command could not be sent (link lost)");
        return Instrument;
    }
    return Ok;
}

}   // namespace

int runList(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Lists the instruments the VISA layer finds: USB, LAN, system VISA.");
    addGlobalOptions(p, true);
    Globales g;
    if (int e = parse(p, args, "list", &g); e >= 0) return e;
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    ViFindList list = 0;
    ViUInt32 n = 0;
    ViChar name[VI_FIND_BUFLEN] = "";
    std::vector<std::string> found;
    if (viFindRsrc(rm, "?*", &list, &n, name) == VI_SUCCESS) {
        found.push_back(name);
        while (viFindNext(list, name) == VI_SUCCESS) found.push_back(name);
    }
    viClose(rm);
    if (g.json) {
        QJsonArray a;
        for (const std::string& r : found)
            a.append(QJsonObject{{"resource", QString::fromStdString(r)}, {"link", kind(r)}});
        out(json(a));
    } else {
        for (const std::string& r : found) out(QString::fromStdString(r));
    }
    return Ok;
}

int runIdn(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Prints the generator's identification.");
    addGlobalOptions(p, true);
    Globales g;
    if (int e = parse(p, args, "idn", &g); e >= 0) return e;
    if (int e = openLink(g); e != Ok) return e;
    if (g.dryRun) {   // the identification asked when the link opens
        int e = sendText("*IDN?");
        closeLink();
        return e;
    }
    const QString reply = QString::fromStdString(generator().identity().reply).trimmed();
    if (g.json) {
        const QStringList f = reply.split(',');
        out(json(QJsonObject{{"resource", linkResource()},
                             {"link", kind(linkResource().toStdString())},
                             {"maker", f.value(0).trimmed()},
                             {"model", f.value(1).trimmed()},
                             {"serial", f.value(2).trimmed()},
                             {"firmware", f.value(3).trimmed()}}));
    } else {
        out(reply);
    }
    closeLink();
    return Ok;
}

int runQuery(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Sends one command and prints the reply.");
    p.addPositionalArgument("TEXT", "The command, a line end added when it has none.");
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "query", &g); e >= 0) return e;
    if (p.positionalArguments().size() != 1) {
        err("zempra-cli query: one TEXT expected (zempra-cli query --help)");
        return Usage;
    }
    if (int e = openLink(g); e != Ok) return e;
    int e = sendText(p.positionalArguments()[0]);
    if (e == Ok && !g.dryRun) {
        static char reply[65537];
        size_t n = 0;
        if (generator().readReply(reply, sizeof reply - 1, &n, [](const char*, size_t) { return true; }) < 0) {
            err("zempra-cli query: no reply");
            e = Instrument;
        } else {
            out(QString::fromLatin1(reply, qsizetype(n)).trimmed());
        }
    }
    closeLink();
    return e;
}

int runWrite(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Sends one command; nothing is read.");
    p.addPositionalArgument("TEXT", "The command, a line end added when it has none.");
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "write", &g); e >= 0) return e;
    if (p.positionalArguments().size() != 1) {
        err("zempra-cli write: one TEXT expected (zempra-cli write --help)");
        return Usage;
    }
    if (int e = openLink(g); e != Ok) return e;
    const int e = sendText(p.positionalArguments()[0]);
    closeLink();
    return e;
}

}   // namespace cli
