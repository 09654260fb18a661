// Formulas of t, n, ts and f over a span of points (muParser), without user interface.
//   t = (i - first) / (last - first + 1), 0 <= t < 1 across the span; n = i, the point number;
//   ts = seconds from the span's first point when the waveform plays at f Hz (a point lasts
//   1 / (16384 f)); f = that playback frequency.
// Besides muParser's functions, operators and ?:, the constants pi and e and three waveforms of a
// phase in turns (period 1): square (+1 on the first half, -1 on the second), triangle (0, +1 at
// 1/4, 0 at 1/2, -1 at 3/4) and sawtooth (-1 rising to +1).
#pragma once

#include <string>

enum class ErreurFormule {
    Aucune,
    Vide,           // nothing to evaluate
    Inattendu,      // a token where it cannot stand
    Inconnu,        // a name that is neither a variable, a constant nor a function
    Parenthese,     // a parenthesis missing or in excess
    Arguments,      // too many or too few arguments to a function
    Fin,            // the expression ends too early
    Conditionnel,   // ? and : do not pair
    Syntaxe,        // anything else the parser refuses
    NonFini,        // a point evaluates to infinity or NaN
};

struct ResultatFormule {
    ErreurFormule erreur = ErreurFormule::Aucune;
    int position = -1;   // character of the expression at fault, from 0 (syntax errors)
    std::string jeton;   // the token at fault, when the parser names one
    int point = -1;      // point number whose value is not finite (NonFini)
    bool Ok() const { return erreur == ErreurFormule::Aucune; }
};

// Checks the expression's syntax and names.
ResultatFormule VerifieFormule(const std::string& expr);
// Values of the expression at points first..last (0 <= first <= last) into out[0 .. last-first],
// unlimited, played at `frequence` Hz (a new document's playback frequency unless given). On an
// error `out` may be partly written.
ResultatFormule EvalueFormule(const std::string& expr, int first, int last, double* out, double frequence = 1000.0);
