// The window layer's side of one open generator: the instrument::Generator of its session and
// what the panels and the toolbar read of it. The workspace owns these objects; what the window
// shows of them is the driver's (driver/generateur.h).
#pragma once

#include <QObject>

#include "instrument/generator.h"

#include <string>
#include <vector>

class Generateur : public QObject {
    Q_OBJECT
public:
    explicit Generateur(QObject* parent = nullptr);
    ~Generateur() override;

    instrument::Generator& instrument() { return gen_; }
    const instrument::Generator& instrument() const { return gen_; }

    // A recognised generator is open.
    bool Pcom() const { return gen_.identified(); }
    // Frequency ceiling in Hz of the model last identified (kept once closed).
    double FreqMax() const { return gen_.model().maxFrequency; }
    // Toolbar identification text ("MODEL - vVERSION - S/N:SERIAL"), of the last generator opened.
    const std::string& identRQ() const { return identRQ_; }
    // Reply to *IDN?.
    const std::string& StrIdent() const { return gen_.identity().reply; }
    // Resource of the open session ("" when none).
    std::string RessourceOuverte() const { return Pcom() ? ressource_ : std::string(); }
    // Resource of the last session opened, kept once closed ("" before any).
    const std::string& DerniereRessource() const { return ressource_; }
    // What names it among several: "MODEL S/N:SERIAL" of the last generator opened, else its resource
    // ("" before any).
    std::string Nom() const;
    // The last session ended by a lost link (until the next one opens).
    bool Perdue() const { return perdue_; }

    // The names of the stores the last list reported, in order (at most ten); empty when none
    // was read or the list was forgotten.
    std::vector<std::string> NomARB;
    // Store i's name (0..9), nullptr when the list did not report it.
    const char* NomStock(int i) const { return i >= 0 && i < int(NomARB.size()) ? NomARB[size_t(i)].c_str() : nullptr; }

    // Opens `ressource` exclusively, sets the session up (I/O timeout `timeoutMs`) and identifies
    // it: 1 for an RQ7310 or RQ7320, 0 otherwise (sessions closed). No message, no toolbar.
    int OuvreLiaison(const std::string& ressource, unsigned timeoutMs);
    // Takes a session opened elsewhere (tests, tools), on a model of ceiling `freqMax`; only an
    // identified one has its link watched. The sessions the object held before are closed (the same
    // ones adopted again: only the model and the watch change).
    void Adopte(ViSession resourceManager, ViSession session, double freqMax, bool identifie);
    // Closes the session (nothing else).
    void Ferme();

signals:
    // The session was found gone and closed; the user is told next, once.
    void liaisonPerdue();

private:
    instrument::Generator gen_;
    std::string identRQ_;
    std::string ressource_;
    std::string nom_;
    bool perdue_ = false;
};
