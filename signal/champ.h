// Typed numeric fields of the settings panels: what the user typed read with core/saisie, checked
// against the channel's limits, refused visibly (field marked, reason in its tooltip and on the status
// line) or accepted (the unit ring set to a prefix typed, the value shown in it).
#pragma once

#include <QChar>

#include <string>

#include "core/saisie.h"

// Background of a refused field and of a field changed but not yet applied (Apply mode).
constexpr int COULEUR_REFUS = 0xFFC8C8;
constexpr int COULEUR_MODIFIE = 0xFFF0A0;

// The decimal mark of the interface language (the catalogue's, as the engine shows numbers with); a point is
// always taken too.
QChar MarqueDecimale();

// A typed field and its limits.
struct Champ {
    saisie::Grandeur grandeur;
    const char* cible;              // "CH1", "CH2", "store 3": names the field on the status line with its label
    double min, max;                // limits, in Hz, V, s, %, °
    const char* symbole;            // "Hz", "V", "s", "%", "°"
    int anneau = 0;                 // the unit ring beside the field (codes of ConvUnite), 0 when none
    const char* modele = nullptr;   // the max is this model's ceiling: the message names it
    std::string fin;                // the end of a refusal's message; empty: "; nothing sent"
};

// The field's entry read and checked. True: *valeur in base units; the ring set to the unit typed, the
// field showing the value in it, unmarked, its tooltip the value with its unit. False: the field keeps
// the text, marked, the reason in its tooltip and on the status line; nothing may be sent.
bool LitChamp(int panel, int control, const Champ& c, double* valeur);

// The model whose ceiling the generator of `panel` has ("RQ7310", "RQ7320").
const char* NomModele(int panel);

// The label of a control as a name ("Frequency"): mnemonic marks and a trailing colon removed.
std::string NomChamp(int panel, int control);

// The status line: `texte` in black (ok) or red.
void StatutTexte(bool ok, const std::string& texte);

// After a send of one field: "Sent to CH1: Frequency 2.5 kHz", or its failure.
void SigneEnvoi(int st, const char* cible, int panel, int control, double valeur, const char* symbole);

// Options > Send panel changes on Apply: remembered in the settings; off (sent at once) by default.
bool EnvoiSurAppliquer();
void ChoisitEnvoiSurAppliquer(bool surAppliquer);
