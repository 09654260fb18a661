/*
 * Turns both channels' state into the text of a .cfg file and back, and copies one channel's setup
 * onto another. Saving reads each channel through readChannelSetup, builds the whole text in
 * memory, and writes it last; sending parses the file before the first command goes out. Sending a
 * file and copying a channel share sendChannelSetup, which decides what is sent, what is switched
 * off and which errors end the work. The field order written by saveConfiguration, the type
 * strings in kTypesLigne and the indices used in sendConfiguration describe the same lines and
 * must change together.
 */
#include "instrument/configuration.h"

#include "core/fichier_regulier.h"
#include "core/sauvegarde.h"
#include "instrument/generator.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace instrument {

namespace {

// The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308", so
// 64 bytes suffice and the error code is not tested. Reading the text back gives the same double.
std::string Reel(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string Ligne(std::initializer_list<std::string> champs) {
    std::string l;
    for (const auto& c : champs) {
        // The separator depends on the text so far being non-empty, so the first field must not be
        // empty. {"1", "2.5"} gives "1;2.5" and the line end.
        if (!l.empty()) l += ';';
        l += c;
    }
    return l + "\r\n";
}

std::string I(int v) { return std::to_string(v); }

// The two failures differ in reach: in sendConfiguration a malformed line still lets the lines
// before it be sent, a refused one stops everything.
enum Champs { LIGNE_OK, LIGNE_MALFORMEE, LIGNE_REFUSEE };

// Splits a line into exactly `types.size()` fields ('i' integer, 'f' real). A real that is not
// finite or beyond kLargest refuses the line.
Champs Analyse(const QByteArray& ligne, const char* types, std::vector<double>* v) {
    QByteArray t = ligne.trimmed();
    QList<QByteArray> champs = t.split(';');
    const size_t n = std::strlen(types);
    // Reading past the end of the file gives an empty line, which splits into one empty field, so
    // a missing line ends up here as malformed.
    if (size_t(champs.size()) != n) return LIGNE_MALFORMEE;
    v->clear();
    for (size_t i = 0; i < n; ++i) {
        QByteArray c = champs[i].trimmed();
        const char* d = c.constData();
        const char* f = d + c.size();
        // std::from_chars takes no leading '+', so it is stepped over by hand.
        if (d != f && *d == '+') ++d;
        if (types[i] == 'i') {
            int x = 0;
            auto r = std::from_chars(d, f, x);
            // The number must fill its field: "1.5" or "5x" in an integer field is malformed, and
            // so is an integer too large for int.
            if (r.ec != std::errc() || r.ptr != f) return LIGNE_MALFORMEE;
            v->push_back(x);
        } else {
            double x = 0;
            auto r = std::from_chars(d, f, x);
            // An out-of-range real is let through here so that the next test can refuse it instead
            // of calling it malformed.
            if (r.ptr != f || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)) return LIGNE_MALFORMEE;
            // "nan", "inf", "1e999" and the like
            if (r.ec == std::errc::result_out_of_range || !(std::fabs(x) <= kLargest)) return LIGNE_REFUSEE;
            v->push_back(x);
        }
    }
    return LIGNE_OK;
}

// The four lines of a channel, in file order.
const char* const kTypesLigne[4] = {"ifffffi", "ifffii", "ifffiiii", "iiffiii"};
// After both channels, a ninth line: the arbitrary waveform each plays (2..59; 0 not known). Files
// written before it have eight lines and are sent as they were.
const char* const kTypesArb = "ii";

// The ninth line: LIGNE_OK with both indices (a missing line gives 0, 0), else malformed.
Champs AnalyseArb(QFile& f, int arb[2]) {
    // Both indices are cleared first, so a missing or blank line leaves 0, 0. After a malformed
    // line arb[0] may already hold the first value, which is why sendConfiguration clears the pair
    // again.
    arb[0] = arb[1] = 0;
    const QByteArray ligne = f.readLine();
    if (ligne.trimmed().isEmpty()) return LIGNE_OK;
    std::vector<double> v;
    const Champs c = Analyse(ligne, kTypesArb, &v);
    if (c != LIGNE_OK) return c;
    for (int ch = 0; ch < 2; ++ch) {
        // 0 and 2 to 59 pass; 1 does not.
        if (v[ch] != 0 && (v[ch] < 2 || v[ch] > 59)) return LIGNE_MALFORMEE;
        arb[ch] = int(v[ch]);
    }
    return LIGNE_OK;
}

}   // namespace

int saveConfiguration(Generator& g, const std::string& path) {
    std::string texte;
    for (int ch = 0; ch < 2; ++ch) {
        // The waveform index is not asked for here: it belongs on the ninth line, after both
        // channels.
        const Result<ChannelSetup> r = readChannelSetup(g, ch, false);
        if (!r) return CFG_ERR_GENERATEUR;
        const BasicWave& w = r->wave;
        // A frequency the generator did not report is written as 0, since the line needs its seven
        // fields.
        texte += Ligne({I(w.waveform), Reel(w.frequencyRead ? w.frequency : 0.0), Reel(w.amplitude), Reel(w.offset),
                        Reel(w.phase), Reel(w.symmetry), I(w.output)});
        const Modulation& m = r->modulation;
        texte += Ligne({I(m.type), Reel(m.depth), Reel(m.frequency), Reel(m.deviation), I(m.shape), I(m.source)});
        const Sweep& s = r->sweep;
        texte += Ligne({I(s.state), Reel(s.start), Reel(s.stop), Reel(s.time), I(s.source), I(s.triggerMode), I(s.law),
                        I(s.direction)});
        const Burst& b = r->burst;
        texte += Ligne({I(b.state), I(b.mode), Reel(b.period), Reel(b.startPhase), I(b.sourceOrPolarity),
                        I(b.triggerMode), I(b.cycles)});
    }
    int arb[2] = {0, 0};
    for (int ch = 0; ch < 2; ++ch) {
        Result<int> a = g.arb(ch);
        if (!a) return CFG_ERR_GENERATEUR;
        arb[ch] = *a;
    }
    texte += Ligne({I(arb[0]), I(arb[1])});
    // The file is touched only here, once each reading has succeeded. Any failure to save is
    // reported as CFG_ERR_OUVERTURE.
    return SauveFichier(path, texte) == SAUVE_OK ? CFG_OK : CFG_ERR_OUVERTURE;
}

int sendConfiguration(Generator& g, const std::string& path) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);   // a FIFO or a device would block the read
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    // Every line first: one number that cannot be sent anywhere sends nothing.
    std::vector<std::vector<double>> lignes;
    // Stays set once a line is malformed. Later lines are still parsed, because a refused number
    // among them must stop the sending, but they are no longer kept.
    bool malformee = false;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        Champs c = Analyse(f.readLine(), kTypesLigne[i % 4], &v);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) malformee = true;
        if (!malformee) lignes.push_back(std::move(v));
    }
    int arb[2] = {0, 0};
    // The ninth line is reached only when the eight before it are whole; otherwise both indices
    // stay 0 and no waveform is selected.
    if (!malformee) {
        const Champs c = AnalyseArb(f, arb);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) {
            malformee = true;
            arb[0] = arb[1] = 0;
        }
    }
    // Each channel's whole lines, in file order.
    for (int ch = 0; ch < 2; ++ch) {
        const size_t premiere = size_t(4 * ch);
        if (lignes.size() <= premiere) break;
        const int parts = int(std::min<size_t>(4, lignes.size() - premiere));
        const std::vector<double>* v = &lignes[premiere];
        ChannelSetup c;
        c.wave = BasicWave{int(v[0][0]), v[0][1], true, v[0][2], v[0][3], v[0][4], v[0][5], int(v[0][6])};
        c.arb = arb[ch];
        if (parts > 1) c.modulation = Modulation{int(v[1][0]), v[1][1], v[1][2], v[1][3], int(v[1][4]), int(v[1][5])};
        if (parts > 2)
            c.sweep =
                Sweep{int(v[2][0]), v[2][1], v[2][2], v[2][3], int(v[2][4]), int(v[2][5]), int(v[2][6]), int(v[2][7])};
        if (parts > 3)
            c.burst = Burst{int(v[3][0]), int(v[3][1]), v[3][2], v[3][3], int(v[3][4]), int(v[3][5]), int(v[3][6])};
        // Modes that are off in the file are left as they are on the generator, because switchOff
        // is false.
        if (!sendChannelSetup(g, ch, c, parts, false)) return CFG_ERR_GENERATEUR;
    }
    // A malformed file reports CFG_ERR_FORMAT even though its whole lines were sent.
    return malformee ? CFG_ERR_FORMAT : CFG_OK;
}

int checkConfiguration(const std::string& path) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        // Malformed and refused lines give the same answer here, so the first bad line ends the
        // check.
        if (Analyse(f.readLine(), kTypesLigne[i % 4], &v) != LIGNE_OK) return CFG_ERR_FORMAT;
    }
    int arb[2];
    return AnalyseArb(f, arb) == LIGNE_OK ? CFG_OK : CFG_ERR_FORMAT;
}

// ---------------------------------------------------------------- one channel's setup

Result<ChannelSetup> readChannelSetup(Generator& g, int channel, bool withArb) {
    // The setup is returned only when each query succeeded; a failure gives the error and no
    // partial setup.
    ChannelSetup c;
    Result<BasicWave> w = g.basicWave(channel);
    if (!w) return w.error();
    c.wave = *w;
    Result<Modulation> m = g.modulation(channel);
    if (!m) return m.error();
    c.modulation = *m;
    Result<Sweep> s = g.sweep(channel);
    if (!s) return s.error();
    c.sweep = *s;
    Result<Burst> b = g.burst(channel);
    if (!b) return b.error();
    c.burst = *b;
    if (withArb) {
        Result<int> a = g.arb(channel);
        if (!a) return a.error();
        c.arb = *a;
    }
    return c;
}

Status sendChannelSetup(Generator& g, int channel, const ChannelSetup& c, int parts, bool switchOff) {
    Status last;
    // Tells a failure that ends the sending from a mere refusal. Losing the link clears
    // identified(), so an argument error after that also counts.
    auto echec = [&] { return !last && (last.error().code == Code::Transfer || !g.identified()); };
    for (int i = 0; i < parts && i < 4; ++i) {
        switch (i) {
        case 0:
            last = g.setBasicWave(channel, c.wave);
            // A channel in ARB mode plays the waveform named (selecting one plays it: only then).
            if (c.wave.waveform == Arb && c.arb && !echec()) last = g.selectArb(channel, c.arb);
            break;
        case 1:
            if (c.modulation.type != 0 || switchOff) last = g.setModulation(channel, c.modulation);
            break;
        case 2:
            if (c.sweep.state != 0) {
                Sweep s = c.sweep;
                // A file may hold any non-zero state; it is brought to 1 before sending.
                s.state = 1;
                last = g.setSweep(channel, s);
            } else if (switchOff) {
                last = g.sweepOff(channel);
            }
            break;
        case 3:
            if (c.burst.state != 0) {
                Burst b = c.burst;
                b.state = 1;
                last = g.setBurst(channel, b);
            } else if (switchOff) {
                last = g.burstOff(channel);
            }
            // The half second passes even when no burst command was sent.
            g.pause(0.5);
            break;
        }
        if (echec()) return last;
    }
    // Refusals that did not end the loop are not reported; copyChannelSetup finds their effect by
    // reading the target back.
    return {};
}

namespace {

// The relative term scales with the larger value and 1e-9 covers values near zero. 1000 and
// 1000.0005 are alike (tolerance about 0.001), 1000 and 1000.002 are not.
bool Proche(double a, double b) { return std::fabs(a - b) <= 1e-9 + 1e-6 * std::max(std::fabs(a), std::fabs(b)); }

}   // namespace

int differingParts(const ChannelSetup& a, const ChannelSetup& b) {
    int d = 0;
    const BasicWave &w = a.wave, &x = b.wave;
    // Frequencies are compared only when both were read, and waveform indices only when both are
    // known and the channel plays ARB.
    if (w.waveform != x.waveform || w.output != x.output || w.frequencyRead != x.frequencyRead ||
        (w.frequencyRead && !Proche(w.frequency, x.frequency)) || !Proche(w.amplitude, x.amplitude) ||
        !Proche(w.offset, x.offset) || !Proche(w.phase, x.phase) || !Proche(w.symmetry, x.symmetry) ||
        (w.waveform == Arb && a.arb && b.arb && a.arb != b.arb))
        d |= PartWave;
    const Modulation &m = a.modulation, &n = b.modulation;
    if (m.type != n.type ||
        (m.type != 0 && (!Proche(m.depth, n.depth) || !Proche(m.frequency, n.frequency) ||
                         !Proche(m.deviation, n.deviation) || m.shape != n.shape || m.source != n.source)))
        d |= PartModulation;
    const Sweep &s = a.sweep, &t = b.sweep;
    // States are compared as on or off, so 1 and 2 count as the same.
    if ((s.state != 0) != (t.state != 0) ||
        (s.state != 0 &&
         (!Proche(s.start, t.start) || !Proche(s.stop, t.stop) || !Proche(s.time, t.time) || s.source != t.source ||
          s.triggerMode != t.triggerMode || s.law != t.law || s.direction != t.direction)))
        d |= PartSweep;
    const Burst &u = a.burst, &v = b.burst;
    if ((u.state != 0) != (v.state != 0) ||
        (u.state != 0 &&
         (u.mode != v.mode || !Proche(u.period, v.period) || !Proche(u.startPhase, v.startPhase) ||
          u.sourceOrPolarity != v.sourceOrPolarity || u.triggerMode != v.triggerMode || u.cycles != v.cycles)))
        d |= PartBurst;
    return d;
}

Result<CopyOutcome> copyChannelSetup(Generator& from, int fromChannel, Generator& to, int toChannel) {
    // Place 4 is toChannel in the argument list.
    if (&from == &to && fromChannel == toChannel) return argumentError(4, "channel");
    CopyOutcome o;
    Result<ChannelSetup> source = readChannelSetup(from, fromChannel, true);
    if (!source) return source.error();
    o.source = *source;
    // switchOff is true so that a mode running on the target but off in the source does not
    // survive the copy.
    if (Status s = sendChannelSetup(to, toChannel, o.source, 4, true); !s) return s.error();
    Result<ChannelSetup> target = readChannelSetup(to, toChannel, true);
    if (!target) return target.error();
    o.target = *target;
    o.differing = differingParts(o.source, o.target);
    return o;
}

}   // namespace instrument
