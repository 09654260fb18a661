// zempra-cli list, idn, query, write: the instruments found and plain exchanges.
#include "cli/commands.h"
#include "cli/liaison.h"
#include "instrument/address.h"
#include "instrument/generator.h"
#include "simulator/visa_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace cli {

namespace {

QString json(const QJsonValue& v) {
    return v.isArray() ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
                       : QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// Both simulator names are passed along, so the simulated instruments can be told from other
// resource names. A link type without a case of its own falls to "VISA".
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
    // Latin-1 gives one byte per character. A text that already ends in a line feed or a carriage
    // return is left as it is; "*RST" goes out as five bytes, and an empty text as a lone line
    // feed.
    QByteArray b = text.toLatin1();
    if (!b.endsWith('\n') && !b.endsWith('\r')) b += '\n';
    return b;
}

int sendText(const QString& text) {
    // This array must outlive the send call, because the string_view only points into it.
    const QByteArray b = line(text);
    if (!generator().send(std::string_view(b.constData(), size_t(b.size())))) {
        err("zempra-cli: the command could not be sent (link lost)");
        return Instrument;
    }
    return Ok;
}

// Arguments a command takes none of: a usage error.
int unexpected(const char* command, const QStringList& extra) {
    // The two-argument arg() fills both markers in one pass, so a percent sign inside the user's
    // argument is not taken for a marker. The list must not be empty: front() is called without a
    // test, and callers check first.
    err(QString("zempra-cli %1: unexpected argument '%2' (zempra-cli %1 --help)").arg(command, extra.front()));
    return Usage;
}

}   // namespace

// Searches without openLink, so no generator session is opened and --resource, --sim and --dry-run
// have no effect on the list.
int runList(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Lists the instruments the VISA layer finds: USB, LAN, system VISA.");
    addGlobalOptions(p, true);
    Globales g;
    if (int e = parse(p, args, "list", &g); e >= 0) return e;
    if (!p.positionalArguments().isEmpty()) return unexpected("list", p.positionalArguments());
    ViSession rm = 0;
    viOpenDefaultRM(&rm);
    ViFindList list = 0;
    ViUInt32 n = 0;
    ViChar name[VI_FIND_BUFLEN] = "";
    std::vector<std::string> found;
    // viFindRsrc hands over the first name itself and viFindNext the later ones, all in the same
    // buffer, so each name is copied before the next call. When nothing matches, the list stays
    // empty: no text at all, or [] with --json, and the status is still Ok.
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
    if (!p.positionalArguments().isEmpty()) return unexpected("idn", p.positionalArguments());
    if (int e = openLink(g); e != Ok) return e;
    // openLink does not identify anything in a dry run, so there is no stored reply to print; the
    // query is sent through the recorder instead, which shows it.
    if (g.dryRun) {   // the identification asked when the link opens
        int e = sendText("*IDN?");
        closeLink();
        return e;
    }
    // The reply was kept when the link opened, so no new exchange takes place here.
    const QString reply = QString::fromStdString(generator().identity().reply).trimmed();
    if (g.json) {
        // value() returns an empty string past the end of the list, so a reply of three fields
        // gives an empty firmware rather than an invalid access. Fields after the fourth are
        // dropped from the JSON but remain in the text output.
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

namespace {

// 16 << 20 is 16777216 bytes, the figure the help of --max-bytes gives.
constexpr qint64 kDefaultMaxBytes = 16 << 20;
constexpr ViUInt32 kLingerMs = 50;   // a raw socket's reply goes on while its bytes keep coming

// How a reply ended: complete, longer than the limit, without a single byte, or stopped by a
// timeout or error after some bytes had come.
enum class Lecture { Whole, Cut, Silent, Unfinished };

// Reads one reply message whole, at most `max` bytes of it, into `reply`. It ends at END (USBTMC,
// VXI-11) or, on a raw socket, at a line feed after which nothing more comes at once: a block's
// data may hold line feeds.
Lecture readWhole(qint64 max, QByteArray* reply) {
    const ViSession session = generator().session();
    // Used if the session's own timeout cannot be read.
    ViUInt32 timeout = 1000;
    viGetAttribute(session, VI_ATTR_TMO_VALUE, &timeout);
    const bool sansFin = generator().withoutEnd();
    viSetAttribute(session, VI_ATTR_TERMCHAR, '\n');
    // Where the link signals END, line feed matching is off and a line feed is ordinary data.
    // Without END the match is the only sign that a message may be over.
    viSetAttribute(session, VI_ATTR_TERMCHAR_EN, sansFin ? VI_TRUE : VI_FALSE);
    bool lingering = false;   // a line feed came: the message ends unless more comes at once
    Lecture result = Lecture::Whole;
    std::vector<uint8_t> chunk(1 << 16);
    for (;;) {
        // Past `max`, one byte more tells a reply of exactly `max` bytes from a longer one.
        const bool full = reply->size() >= max;
        // The request never goes past the limit. With max at 70000 the reads ask for 65536, then
        // 4464, then the single probe byte.
        const ViUInt32 want = full ? 1 : ViUInt32(std::min<qint64>(qint64(chunk.size()), max - reply->size()));
        ViUInt32 got = 0;
        // The short wait applies once a line feed has come; min() keeps it from exceeding a
        // session timeout that is shorter still.
        viSetAttribute(session, VI_ATTR_TMO_VALUE, lingering ? std::min(kLingerMs, timeout) : timeout);
        const int st = viRead(session, chunk.data(), want, &got);
        // The probe byte only decides between Whole and Cut. It is not appended, so the reply
        // never holds more than max bytes.
        if (full) {
            if (got > 0) result = Lecture::Cut;
            break;
        }
        // Appended before the status is looked at: bytes that arrive together with a timeout or an
        // error are kept, and they decide between Silent and Unfinished below.
        reply->append(reinterpret_cast<const char*>(chunk.data()), got);
        // The request was filled before any end was seen, so the message may go on.
        if (st == VI_SUCCESS_MAX_CNT) continue;
        if (st == VI_SUCCESS_TERM_CHAR) {
            lingering = true;
            continue;
        }
        if (st >= 0) break;                           // END
        if (st == VI_ERROR_TMO && lingering) break;   // nothing more after its line feed
        result = reply->isEmpty() ? Lecture::Silent : Lecture::Unfinished;
        break;
    }
    // Puts back the session's timeout, which the loop may have shortened to the linger time.
    viSetAttribute(session, VI_ATTR_TMO_VALUE, timeout);
    return result;
}

}   // namespace

int runQuery(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription("Sends one command and prints the reply, as it comes (binary too).");
    p.addPositionalArgument("TEXT", "The command, a line end added when it has none.");
    p.addOption({"max-bytes", "Prints at most N bytes of the reply (16777216); a longer one is cut, exit 3.", "N"});
    addGlobalOptions(p);
    Globales g;
    if (int e = parse(p, args, "query", &g); e >= 0) return e;
    if (p.positionalArguments().size() != 1) {
        err("zempra-cli query: one TEXT expected (zempra-cli query --help)");
        return Usage;
    }
    qint64 max = kDefaultMaxBytes;
    if (p.isSet("max-bytes")) {
        bool ok = false;
        max = p.value("max-bytes").toLongLong(&ok);
        // toLongLong clears ok on text that is no number or does not fit. The upper bound is 1 <<
        // 31, computed in 64 bits because it does not fit a signed 32-bit integer.
        if (!ok || max < 1 || max > (qint64(1) << 31)) {
            err("zempra-cli query: --max-bytes takes a number of bytes from 1 to 2147483648");
            return Usage;
        }
    }
    if (int e = openLink(g); e != Ok) return e;
    int e = sendText(p.positionalArguments()[0]);
    // The dry-run connection answers every read with a timeout, so reading here would end in a
    // false "no reply" error.
    if (e == Ok && !g.dryRun) {
        QByteArray reply;
        const Lecture l = readWhole(max, &reply);
        // Written by length, so zero bytes pass through and no line end is added. What came is
        // printed even when the reply was cut or did not end; the message and the exit status tell
        // the difference.
        std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout);
        // Flushed before any message, so the data leave this process ahead of the text on standard
        // error.
        std::fflush(stdout);
        if (l == Lecture::Silent) {
            err("zempra-cli query: no reply");
            e = Instrument;
        } else if (l == Lecture::Unfinished) {
            err("zempra-cli query: the reply did not end (timeout or link lost); printed what came");
            e = Instrument;
        } else if (l == Lecture::Cut) {
            err(QString("zempra-cli query: the reply is longer than %1 bytes and was cut (--max-bytes)").arg(max));
            e = Instrument;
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
    // The link is closed whether or not the send succeeded, and the send's status becomes the exit
    // status.
    const int e = sendText(p.positionalArguments()[0]);
    closeLink();
    return e;
}

}   // namespace cli
