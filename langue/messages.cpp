// Errors of the waveform code (core/), worded in the user's language.
#include "langue/messages.h"

#include <cstdio>

#include "langue/catalogue.h"

std::string MessageImport(const ErreurImport& e, int langue) {
    const char* const* texte = nullptr;
    switch (e.code) {
    case IMP_ERR_ABSENT: texte = fich_pbopen; break;
    case IMP_ERR_TYPE: texte = fich_format; break;
    case IMP_ERR_VIDE: texte = imp_err_vide; break;
    case IMP_ERR_NOMBRE: texte = imp_err_nombre; break;
    case IMP_ERR_COLONNE: texte = imp_err_colonne; break;
    case IMP_ERR_NONFINI: texte = imp_err_nonfini; break;
    case IMP_ERR_ENTETE: texte = imp_err_entete; break;
    case IMP_ERR_TRONQUE: texte = imp_err_tronque; break;
    case IMP_ERR_DTYPE: texte = imp_err_dtype; break;
    case IMP_ERR_SON: texte = imp_err_son; break;
    case IMP_ERR_TAILLE: texte = imp_err_taille; break;
    case IMP_ERR_ECHELLE: texte = imp_err_echelle; break;
    case IMP_ERR_PAS: texte = imp_err_pas; break;
    case IMP_ERR_MAT: texte = imp_err_mat; break;
    case IMP_ERR_VARIABLE: texte = imp_err_variable; break;
    default: texte = imp_err_memoire; break;
    }
    std::string m = texte[langue];
    if (e.lieu != LIEU_AUCUN) {
        char lieu[160];
        const char* const* modele = e.lieu == LIEU_LIGNE     ? imp_lieu_ligne
                                    : e.lieu == LIEU_LIGNES  ? imp_lieu_lignes
                                    : e.lieu == LIEU_FENETRE ? imp_lieu_fenetre
                                                             : imp_lieu_octet;
        std::snprintf(lieu, sizeof lieu, modele[langue], static_cast<long long>(e.position));
        m += std::string(" (") + lieu + ")";
    }
    if (!e.detail.empty()) m += ": " + e.detail;
    return m;
}

std::string TexteErreurFormule(const ResultatFormule& r, int langue) {
    if (langue < 0 || langue >= NB_LANGUES) langue = 1;
    const char* modele = nullptr;
    switch (r.erreur) {
    case ErreurFormule::Aucune: return {};
    case ErreurFormule::Vide: return formule_err_vide[langue];
    case ErreurFormule::Inattendu: modele = formule_err_inattendu[langue]; break;
    case ErreurFormule::Inconnu: modele = formule_err_inconnu[langue]; break;
    case ErreurFormule::Parenthese: modele = formule_err_parenthese[langue]; break;
    case ErreurFormule::Arguments: modele = formule_err_arguments[langue]; break;
    case ErreurFormule::Fin: modele = formule_err_fin[langue]; break;
    case ErreurFormule::Conditionnel: modele = formule_err_conditionnel[langue]; break;
    case ErreurFormule::Syntaxe: modele = formule_err_syntaxe[langue]; break;
    case ErreurFormule::NonFini: {
        char buf[256];
        std::snprintf(buf, sizeof buf, formule_err_nonfini[langue], r.point);
        return buf;
    }
    }
    // Every template takes the position, then the token (%2$s) where it names one.
    std::string jeton = r.jeton.substr(0, 40);
    char buf[512];
    std::snprintf(buf, sizeof buf, modele, r.position + 1, jeton.c_str());
    return buf;
}
