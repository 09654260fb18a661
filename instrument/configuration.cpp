#include "instrument/configuration.h"

#include "core/fichier_regulier.h"
#include "core/sauvegarde.h"
#include "instrument/generator.h"

#include <QFile>
#include <QString>

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace instrument {

namespace {

std::string Reel(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string Ligne(std::initializer_list<std::string> champs) {
    std::string l;
    for (const auto& c : champs) {
        if (!l.empty()) l += ';';
        l += c;
    }
    return l + "\r\n";
}

std::string I(int v) { return std::to_string(v); }

enum Champs { LIGNE_OK, LIGNE_MALFORMEE, LIGNE_REFUSEE };

// Splits a line into exactly `types.size()` fields ('i' integer, 'f' real). A real that is not
// finite or beyond kLargest refuses the line.
Champs Analyse(const QByteArray& ligne, const char* types, std::vector<double>* v) {
    QByteArray t = ligne.trimmed();
    QList<QByteArray> champs = t.split(';');
    const size_t n = std::strlen(types);
    if (size_t(champs.size()) != n) return LIGNE_MALFORMEE;
    v->clear();
    for (size_t i = 0; i < n; ++i) {
        QByteArray c = champs[i].trimmed();
        const char* d = c.constData();
        const char* f = d + c.size();
        if (d != f && *d == '+') ++d;
        if (types[i] == 'i') {
            int x = 0;
            auto r = std::from_chars(d, f, x);
            if (r.ec != std::errc() || r.ptr != f) return LIGNE_MALFORMEE;
            v->push_back(x);
        } else {
            double x = 0;
            auto r = std::from_chars(d, f, x);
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
    arb[0] = arb[1] = 0;
    const QByteArray ligne = f.readLine();
    if (ligne.trimmed().isEmpty()) return LIGNE_OK;
    std::vector<double> v;
    const Champs c = Analyse(ligne, kTypesArb, &v);
    if (c != LIGNE_OK) return c;
    for (int ch = 0; ch < 2; ++ch) {
        if (v[ch] != 0 && (v[ch] < 2 || v[ch] > 59)) return LIGNE_MALFORMEE;
        arb[ch] = int(v[ch]);
    }
    return LIGNE_OK;
}

}   // namespace

int saveConfiguration(Generator& g, const std::string& path) {
    std::string texte;
    for (int ch = 0; ch < 2; ++ch) {
        Result<BasicWave> w = g.basicWave(ch);
        if (!w) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(w->waveform), Reel(w->frequencyRead ? w->frequency : 0.0), Reel(w->amplitude),
                        Reel(w->offset), Reel(w->phase), Reel(w->symmetry), I(w->output)});
        Result<Modulation> m = g.modulation(ch);
        if (!m) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(m->type), Reel(m->depth), Reel(m->frequency), Reel(m->deviation), I(m->shape), I(m->source)});
        Result<Sweep> s = g.sweep(ch);
        if (!s) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(s->state), Reel(s->start), Reel(s->stop), Reel(s->time), I(s->source), I(s->triggerMode),
                        I(s->law), I(s->direction)});
        Result<Burst> b = g.burst(ch);
        if (!b) return CFG_ERR_GENERATEUR;
        texte += Ligne({I(b->state), I(b->mode), Reel(b->period), Reel(b->startPhase), I(b->sourceOrPolarity),
                        I(b->triggerMode), I(b->cycles)});
    }
    int arb[2] = {0, 0};
    for (int ch = 0; ch < 2; ++ch) {
        Result<int> a = g.arb(ch);
        if (!a) return CFG_ERR_GENERATEUR;
        arb[ch] = *a;
    }
    texte += Ligne({I(arb[0]), I(arb[1])});
    return SauveFichier(path, texte) == SAUVE_OK ? CFG_OK : CFG_ERR_OUVERTURE;
}

int sendConfiguration(Generator& g, const std::string& path) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);   // a FIFO or a device would block the read
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    // Every line first: one number that cannot be sent anywhere sends nothing.
    std::vector<std::vector<double>> lignes;
    bool malformee = false;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        Champs c = Analyse(f.readLine(), kTypesLigne[i % 4], &v);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) malformee = true;
        if (!malformee) lignes.push_back(std::move(v));
    }
    int arb[2] = {0, 0};
    if (!malformee) {
        const Champs c = AnalyseArb(f, arb);
        if (c == LIGNE_REFUSEE) return CFG_ERR_FORMAT;
        if (c == LIGNE_MALFORMEE) {
            malformee = true;
            arb[0] = arb[1] = 0;
        }
    }
    // A failed transfer ends the sending; so does a refusal once the link is gone.
    Status last;
    auto echec = [&] { return !last && (last.error().code == Code::Transfer || !g.identified()); };
    for (size_t i = 0; i < lignes.size(); ++i) {
        const std::vector<double>& v = lignes[i];
        int ch = int(i / 4);
        switch (i % 4) {
        case 0: {
            BasicWave w;
            w.waveform = int(v[0]);
            w.frequency = v[1];
            w.amplitude = v[2];
            w.offset = v[3];
            w.phase = v[4];
            w.symmetry = v[5];
            w.output = int(v[6]);
            last = g.setBasicWave(ch, w);
            // A channel in ARB mode plays the waveform the file names (selecting one plays it: only then).
            if (w.waveform == Arb && arb[ch] && !echec()) last = g.selectArb(ch, arb[ch]);
            break;
        }
        case 1:
            if (int(v[0]) != 0)
                last = g.setModulation(ch, Modulation{int(v[0]), v[1], v[2], v[3], int(v[4]), int(v[5])});
            break;
        case 2:
            if (int(v[0]) != 0)
                last = g.setSweep(ch, Sweep{1, v[1], v[2], v[3], int(v[4]), int(v[5]), int(v[6]), int(v[7])});
            break;
        case 3:
            if (int(v[0]) != 0) last = g.setBurst(ch, Burst{1, int(v[1]), v[2], v[3], int(v[4]), int(v[5]), int(v[6])});
            g.pause(0.5);
            break;
        }
        if (echec()) return CFG_ERR_GENERATEUR;
    }
    return malformee ? CFG_ERR_FORMAT : CFG_OK;
}

int checkConfiguration(const std::string& path) {
    QFile f;
    const int o = OuvreFichierRegulier(f, path);
    if (o != REGULIER_OK) return o == REGULIER_ERR_TYPE ? CFG_ERR_FORMAT : CFG_ERR_OUVERTURE;
    for (int i = 0; i < 8; ++i) {
        std::vector<double> v;
        if (Analyse(f.readLine(), kTypesLigne[i % 4], &v) != LIGNE_OK) return CFG_ERR_FORMAT;
    }
    int arb[2];
    return AnalyseArb(f, arb) == LIGNE_OK ? CFG_OK : CFG_ERR_FORMAT;
}

}   // namespace instrument
