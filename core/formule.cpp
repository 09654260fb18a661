// Formulas over a span: one muParser kept between calls, its bytecode run at each point.
#include "core/formule.h"

#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/waveform.h"

namespace {

double Frac(double x) { return x - std::floor(x); }
double Carre(double x) { return Frac(x) < 0.5 ? 1.0 : -1.0; }
double Triangle(double x) {
    const double p = Frac(x);
    if (p < 0.25) return 4.0 * p;
    if (p < 0.75) return 2.0 - 4.0 * p;
    return 4.0 * p - 4.0;
}
double DentScie(double x) { return 2.0 * Frac(x) - 1.0; }

struct Evaluateur {
    mu::Parser parser;
    double t[1] = {0.0}, n[1] = {0.0}, ts[1] = {0.0}, f[1] = {0.0};
    std::string expr;
    bool pret = false;   // expr parsed without error

    Evaluateur() {
        parser.DefineVar("t", t);
        parser.DefineVar("n", n);
        parser.DefineVar("ts", ts);
        parser.DefineVar("f", f);
        parser.DefineConst("pi", std::numbers::pi);
        parser.DefineConst("e", std::numbers::e);
        parser.DefineFun("square", Carre);
        parser.DefineFun("triangle", Triangle);
        parser.DefineFun("sawtooth", DentScie);
    }
};

Evaluateur& Instance() {
    static Evaluateur e;
    return e;
}

ErreurFormule Genre(mu::EErrorCodes code, bool avecJeton) {
    switch (code) {
    case mu::ecEMPTY_EXPRESSION: return ErreurFormule::Vide;
    case mu::ecUNASSIGNABLE_TOKEN: return ErreurFormule::Inconnu;
    case mu::ecUNEXPECTED_PARENS:
    case mu::ecMISSING_PARENS: return ErreurFormule::Parenthese;
    case mu::ecTOO_MANY_PARAMS:
    case mu::ecTOO_FEW_PARAMS: return ErreurFormule::Arguments;
    case mu::ecUNEXPECTED_EOF: return ErreurFormule::Fin;
    case mu::ecUNEXPECTED_CONDITIONAL:
    case mu::ecMISSING_ELSE_CLAUSE:
    case mu::ecMISPLACED_COLON: return ErreurFormule::Conditionnel;
    case mu::ecUNEXPECTED_OPERATOR:
    case mu::ecUNEXPECTED_ARG_SEP:
    case mu::ecUNEXPECTED_ARG:
    case mu::ecUNEXPECTED_VAL:
    case mu::ecUNEXPECTED_VAR:
    case mu::ecUNEXPECTED_FUN:
    case mu::ecUNEXPECTED_STR:
    case mu::ecSTRING_EXPECTED:
    case mu::ecVAL_EXPECTED:
    case mu::ecSTR_RESULT:
    case mu::ecOPRT_TYPE_CONFLICT:
    case mu::ecUNTERMINATED_STRING: return avecJeton ? ErreurFormule::Inattendu : ErreurFormule::Syntaxe;
    default: return ErreurFormule::Syntaxe;
    }
}

// Parses `expr` (only when it changed); the parser then holds it.
ResultatFormule Prepare(Evaluateur& ev, const std::string& expr) {
    ResultatFormule r;
    if (expr == ev.expr && ev.pret) return r;
    ev.expr = expr;
    ev.pret = false;
    try {
        // Blanks only: muParser's own message would not name a position.
        if (expr.find_first_not_of(" \t\r\n") == std::string::npos) throw mu::ParserError(mu::ecEMPTY_EXPRESSION);
        ev.parser.SetExpr(expr);
        ev.t[0] = ev.n[0] = ev.ts[0] = ev.f[0] = 0.0;
        ev.parser.Eval();   // parses, names checked
        ev.pret = true;
    } catch (const mu::ParserError& e) {
        r.jeton = e.GetToken();
        r.erreur = Genre(e.GetCode(), !r.jeton.empty());
        r.position = std::max(0, std::min(e.GetPos(), int(expr.size())));
        if (r.erreur == ErreurFormule::Vide) r.position = 0;
    }
    return r;
}

}   // namespace

ResultatFormule VerifieFormule(const std::string& expr) { return Prepare(Instance(), expr); }

ResultatFormule EvalueFormule(const std::string& expr, int first, int last, double* out, double frequence) {
    Evaluateur& ev = Instance();
    ResultatFormule r = Prepare(ev, expr);
    if (!r.Ok() || first < 0 || last < first || last >= core::kPoints) return r;
    const int N = last - first + 1;
    // Point by point through the parsed bytecode: muParser's bulk mode hands each call to an OpenMP
    // team, which on a busy machine costs more than the whole evaluation. The variables are set at
    // each point, so an assignment in the expression (t = ...) lasts one point.
    try {
        for (int k = 0; k < N; ++k) {
            ev.t[0] = double(k) / N;
            ev.n[0] = first + k;
            ev.ts[0] = core::Waveform::seconds(k, frequence);
            ev.f[0] = frequence;
            out[k] = ev.parser.Eval();
        }
    } catch (const mu::ParserError& e) {
        r.jeton = e.GetToken();
        r.erreur = Genre(e.GetCode(), !r.jeton.empty());
        r.position = std::max(0, e.GetPos());
        return r;
    }
    for (int k = 0; k < N; ++k)
        if (!std::isfinite(out[k])) {
            r.erreur = ErreurFormule::NonFini;
            r.point = first + k;
            break;
        }
    return r;
}
