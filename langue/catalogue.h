// Text catalogue: five texts per entry, indexed by langue (0 fr, 1 en, 2 de, 3 es, 4 it).
// Stored as UTF-8.
#pragma once

constexpr int NB_LANGUES = 5;

extern const char* const barre_fichier[NB_LANGUES];
extern const char* const barre_edition[NB_LANGUES];
extern const char* const barre_remote[NB_LANGUES];
extern const char* const barre_option[NB_LANGUES];
extern const char* const item_ouvrir[NB_LANGUES];
extern const char* const item_enregist[NB_LANGUES];
extern const char* const item_imprim[NB_LANGUES];
extern const char* const item_quitter[NB_LANGUES];
extern const char* const item_dessin[NB_LANGUES];
extern const char* const item_segment[NB_LANGUES];
extern const char* const item_math[NB_LANGUES];
extern const char* const item_tableau[NB_LANGUES];
extern const char* const item_envoiarb[NB_LANGUES];
extern const char* const item_imporarb[NB_LANGUES];
extern const char* const item_envoicfg[NB_LANGUES];
extern const char* const item_imporcfg[NB_LANGUES];
extern const char* const item_param[NB_LANGUES];
extern const char* const item_arb[NB_LANGUES];
extern const char* const item_mod[NB_LANGUES];
extern const char* const item_sweep[NB_LANGUES];
extern const char* const item_burst[NB_LANGUES];
extern const char* const item_comrq[NB_LANGUES];
extern const char* const item_langue[NB_LANGUES];
extern const char* const item_enr_cfg[NB_LANGUES];
extern const char* const item_sommaire[NB_LANGUES];
extern const char* const item_apropos[NB_LANGUES];
extern const char* const toolb_ouvrir[NB_LANGUES];
extern const char* const toolb_enregist[NB_LANGUES];
extern const char* const toolb_impression[NB_LANGUES];
extern const char* const toolb_courbe[NB_LANGUES];
extern const char* const toolb_segment[NB_LANGUES];
extern const char* const toolb_math[NB_LANGUES];
extern const char* const toolb_tableau[NB_LANGUES];
extern const char* const toolb_envarb[NB_LANGUES];
extern const char* const toolb_lecarb[NB_LANGUES];
extern const char* const toolb_param[NB_LANGUES];
extern const char* const toolb_aide[NB_LANGUES];
extern const char* const erreur[NB_LANGUES];
extern const char* const annuler[NB_LANGUES];
extern const char* const retour[NB_LANGUES];
extern const char* const fich_inexist[NB_LANGUES];
extern const char* const fich_format[NB_LANGUES];
extern const char* const fich_pbopen[NB_LANGUES];
// zempra.ini that cannot be read at start-up (%s: its path, %s: one of ini_raisons).
extern const char* const ini_illisible[NB_LANGUES];
extern const char* const ini_raisons[NB_LANGUES][3];
extern const char* const confir1[NB_LANGUES];
extern const char* const quitter[NB_LANGUES];
extern const char* const conf_quitter[NB_LANGUES];
extern const char* const depl_courbe[NB_LANGUES];
extern const char* const inter_debut[NB_LANGUES];
extern const char* const inter_larg[NB_LANGUES];
// The selection panel's resampling into 16384 points (the order of core::Reechantillonnage), and the
// offer of the playback frequency that plays the interval at its own speed (%s: the frequency).
extern const char* const inter_reech[NB_LANGUES];
extern const char* const inter_reech_choix[NB_LANGUES][3];
extern const char* const sel_lecture[NB_LANGUES];
extern const char* const lect_cfg[NB_LANGUES];
extern const char* const env_cfg[NB_LANGUES];
extern const char* const err_connec[NB_LANGUES];
extern const char* const princ_curseur[NB_LANGUES];
extern const char* const princ_msgmodif[NB_LANGUES];
extern const char* const princ_msgseg[NB_LANGUES];
extern const char* const pan_math[NB_LANGUES];
extern const char* const math_form[NB_LANGUES];
extern const char* const math_first[NB_LANGUES];
extern const char* const math_last[NB_LANGUES];
extern const char* const math_amp[NB_LANGUES];
extern const char* const math_offset[NB_LANGUES];
extern const char* const math_nbper[NB_LANGUES];
extern const char* const math_action[NB_LANGUES];
extern const char* const math_echelle[NB_LANGUES];
extern const char* const math_erreur[NB_LANGUES];
extern const char* const pan_tab[NB_LANGUES];
extern const char* const tab_tabx[NB_LANGUES];
extern const char* const tab_text[NB_LANGUES];
extern const char* const tabnew_val[NB_LANGUES];
extern const char* const pan_param[NB_LANGUES];
extern const char* const param_cfreq[NB_LANGUES];
extern const char* const param_msgAmp1[NB_LANGUES];
extern const char* const param_msgAmp2[NB_LANGUES];
extern const char* const param_msgStdev1[NB_LANGUES];
extern const char* const param_msgStdev2[NB_LANGUES];
extern const char* const param_msgDC1[NB_LANGUES];
extern const char* const param_msgDC2[NB_LANGUES];
extern const char* const param_msgOff1[NB_LANGUES];
extern const char* const param_msgOff2[NB_LANGUES];
extern const char* const param_msgMean1[NB_LANGUES];
extern const char* const param_msgMean2[NB_LANGUES];
extern const char* const param_msgsymSquare[NB_LANGUES];
extern const char* const param_msgsymRamp[NB_LANGUES];
extern const char* const param_msgsymPulse[NB_LANGUES];
extern const char* const param_msgPhase[NB_LANGUES];
extern const char* const param_msgDelay[NB_LANGUES];
extern const char* const param_standard[NB_LANGUES];
extern const char* const pan_arb[NB_LANGUES];
extern const char* const pan_mod[NB_LANGUES];
extern const char* const am_msgdepth[NB_LANGUES];
extern const char* const pm_deviation[NB_LANGUES];
extern const char* const pan_sweep[NB_LANGUES];
extern const char* const sweep_msgfrq[NB_LANGUES];
extern const char* const sweep_msgramp[NB_LANGUES];
extern const char* const pan_burst[NB_LANGUES];
extern const char* const burst_msgburst[NB_LANGUES];
extern const char* const burst_msgphase[NB_LANGUES];
// Sweep and burst panels: whether the mode is on for the chosen channel; the button that switches it off.
extern const char* const mode_marche[NB_LANGUES];
extern const char* const mode_arret[NB_LANGUES];
extern const char* const mode_couper[NB_LANGUES];
// Status line: "Sent to <target>: <what>", "Sending to <target> failed: <what>"; a store as a target.
extern const char* const stat_envoye[NB_LANGUES];
extern const char* const stat_echec[NB_LANGUES];
extern const char* const stat_stock[NB_LANGUES];
// A typed field refused (target, field name, then the text or value typed, the limit, the model).
extern const char* const saisie_vide[NB_LANGUES];
extern const char* const saisie_pas_nombre[NB_LANGUES];
extern const char* const saisie_marque[NB_LANGUES];
extern const char* const saisie_unite[NB_LANGUES];
extern const char* const saisie_dessus[NB_LANGUES];
extern const char* const saisie_dessus_modele[NB_LANGUES];
extern const char* const saisie_dessous[NB_LANGUES];
// The end of those messages: nothing is sent.
extern const char* const saisie_rien_envoye[NB_LANGUES];
// Options > Send panel changes on Apply; the Apply and Revert buttons of the standard-signal panel.
extern const char* const item_sur_appliquer[NB_LANGUES];
extern const char* const param_appliquer[NB_LANGUES];
extern const char* const param_revenir[NB_LANGUES];
// Store transfers: an empty store (its number), a store that sent no waveform, a name with a comma.
extern const char* const stock_vide[NB_LANGUES];
extern const char* const stock_sans_forme[NB_LANGUES];
extern const char* const nom_stock_virgule[NB_LANGUES];
// Help > Contents without a PDF viewer; the guide's path follows on the next line.
extern const char* const aide_sans_lecteur[NB_LANGUES];
extern const char* const pan_envarb[NB_LANGUES];
extern const char* const envarb_num[NB_LANGUES];
extern const char* const envarb_nom[NB_LANGUES];
extern const char* const envarb_freq[NB_LANGUES];
// The amplitude label with the limit of the channel chosen (%s: volts, formatted).
extern const char* const envarb_emf[NB_LANGUES];
// Which channel plays the store once sent; the ring's last item.
extern const char* const envarb_ampl[NB_LANGUES];
extern const char* const envarb_jouer[NB_LANGUES];
extern const char* const envarb_stock_seul[NB_LANGUES];
extern const char* const envarb_dc[NB_LANGUES];
extern const char* const mes_generator[NB_LANGUES];
extern const char* const pan_lecarb[NB_LANGUES];
extern const char* const lecarb_num[NB_LANGUES];
extern const char* const panelCom[NB_LANGUES];

// cmdOui[langue][0] no, [1] yes.
extern const char* const cmdOui[NB_LANGUES][2];
// math_action_liste[langue][a]: 0 replace, 1 add, 2 subtract, 3 multiply.
extern const char* const math_action_liste[NB_LANGUES][4];
// The link with the generator went away / the generator gave no answer (while saving a .cfg).
extern const char* const lien_perdu[NB_LANGUES];
extern const char* const gen_muet[NB_LANGUES];
extern const char* const cfg_muet[NB_LANGUES];

// Settings panels: captions, and the labels that follow the chosen shape or type.
extern const char* const txt_canal[NB_LANGUES];
extern const char* const txt_forme[NB_LANGUES];
extern const char* const txt_source[NB_LANGUES];
extern const char* const txt_mode[NB_LANGUES];
extern const char* const txt_modulation[NB_LANGUES];
extern const char* const txt_trigger[NB_LANGUES];
extern const char* const txt_trig_sortie[NB_LANGUES];
extern const char* const txt_trig_manuel[NB_LANGUES];
extern const char* const param_frequence[NB_LANGUES];
extern const char* const param_sortie[NB_LANGUES];
extern const char* const param_ampl[NB_LANGUES];
extern const char* const param_offset[NB_LANGUES];
extern const char* const param_ecart[NB_LANGUES];
extern const char* const param_moyenne[NB_LANGUES];
extern const char* const param_rapport[NB_LANGUES];
extern const char* const param_symetrie[NB_LANGUES];
extern const char* const param_phase[NB_LANGUES];
extern const char* const param_delai[NB_LANGUES];
extern const char* const sweep_debut[NB_LANGUES];
extern const char* const sweep_fin[NB_LANGUES];
extern const char* const sweep_temps[NB_LANGUES];
extern const char* const sweep_loi[NB_LANGUES];
extern const char* const sweep_direction[NB_LANGUES];
// sweep_lois[langue][law]: 0 linear, 1 logarithmic.
extern const char* const sweep_lois[NB_LANGUES][2];
extern const char* const burst_periode[NB_LANGUES];
extern const char* const burst_cycles[NB_LANGUES];
extern const char* const burst_phase[NB_LANGUES];
extern const char* const burst_polarite[NB_LANGUES];
// burst_modes[langue][mode]: 0 N cycles, 1 gated.
extern const char* const burst_modes[NB_LANGUES][2];
// mod_etiquettes[langue][type][k]: labels of the depth (k 0), frequency (1) and deviation (2) by modulation type.
extern const char* const mod_etiquettes[NB_LANGUES][7][3];
// The 21 shapes of the mathematical models, in the order of the shape ring.
extern const char* const math_formes[NB_LANGUES][21];

// Undo history: Edit items (the step's name in place of %s) and step names.
extern const char* const hist_annuler[NB_LANGUES];
extern const char* const hist_annuler_etape[NB_LANGUES];
extern const char* const hist_retablir[NB_LANGUES];
extern const char* const hist_retablir_etape[NB_LANGUES];
extern const char* const etape_dessin[NB_LANGUES];
extern const char* const etape_segment[NB_LANGUES];
extern const char* const etape_math[NB_LANGUES];
extern const char* const etape_tableau[NB_LANGUES];
extern const char* const etape_ouvrir[NB_LANGUES];
extern const char* const etape_trace[NB_LANGUES];
extern const char* const etape_lecture[NB_LANGUES];
// Zoom on the main graph (Edit menu).
extern const char* const item_zoom_avant[NB_LANGUES];
extern const char* const item_zoom_arriere[NB_LANGUES];
extern const char* const item_zoom_tout[NB_LANGUES];
// Unsaved changes: title, question, buttons Save / Discard / Cancel.
extern const char* const perte_titre[NB_LANGUES];
extern const char* const perte_question[NB_LANGUES];
extern const char* const perte_boutons[NB_LANGUES][3];
// ---- Several documents: File items, the tabs' untitled names, the question naming its document
extern const char* const item_nouveau[NB_LANGUES];
extern const char* const item_fermer[NB_LANGUES];
extern const char* const item_doc_suivant[NB_LANGUES];
extern const char* const item_doc_precedent[NB_LANGUES];
extern const char* const doc_sans_titre[NB_LANGUES];       // "%d": the untitled document's number
extern const char* const perte_question_nom[NB_LANGUES];   // "%s": the document's name

// ---- Connection dialog and the link shown on the toolbar
extern const char* const lien_simule[NB_LANGUES];   // kind of link of the simulated generator
extern const char* const con_titre[NB_LANGUES];
extern const char* const con_trouves[NB_LANGUES];
extern const char* const con_auto[NB_LANGUES];     // list entry: no choice, search USB
extern const char* const con_simule[NB_LANGUES];   // list entry, %s the model
extern const char* const con_adresse[NB_LANGUES];
extern const char* const con_recentes[NB_LANGUES];
extern const char* const con_connecter[NB_LANGUES];
extern const char* const con_deconnecter[NB_LANGUES];
extern const char* const con_chercher[NB_LANGUES];
extern const char* const con_fermer[NB_LANGUES];
extern const char* const con_etat_non[NB_LANGUES];
extern const char* const con_etat_oui[NB_LANGUES];   // %s: what is open
extern const char* const con_adresse_invalide[NB_LANGUES];
// ---- Printing and the first-use mends
// Printed page of the waveform: axis titles, a buffer never saved, the date line (date, time) and the generator.
extern const char* const impr_axe_x[NB_LANGUES];
extern const char* const impr_axe_y[NB_LANGUES];
extern const char* const impr_sans_nom[NB_LANGUES];
extern const char* const impr_date[NB_LANGUES];
extern const char* const impr_generateur[NB_LANGUES];
// Read panel: an empty store of the generator.
extern const char* const lect_stock_vide[NB_LANGUES];
// ---- Selection, edits on it, clipboard, measuring cursors (Edit menu, bottom strip)
extern const char* const item_couper[NB_LANGUES];
extern const char* const item_copier[NB_LANGUES];
extern const char* const item_coller[NB_LANGUES];
extern const char* const item_supprimer[NB_LANGUES];
extern const char* const item_tout_selectionner[NB_LANGUES];
extern const char* const item_deselectionner[NB_LANGUES];
extern const char* const item_transformer[NB_LANGUES];
extern const char* const item_normaliser[NB_LANGUES];
extern const char* const item_moyenne[NB_LANGUES];
extern const char* const item_echelle[NB_LANGUES];
extern const char* const item_decaler[NB_LANGUES];
extern const char* const item_lisser[NB_LANGUES];
extern const char* const item_bruit[NB_LANGUES];
extern const char* const item_mesure[NB_LANGUES];
extern const char* const etape_couper[NB_LANGUES];
extern const char* const etape_coller[NB_LANGUES];
extern const char* const etape_supprimer[NB_LANGUES];
extern const char* const etape_normaliser[NB_LANGUES];
extern const char* const etape_moyenne[NB_LANGUES];
extern const char* const etape_echelle[NB_LANGUES];
extern const char* const etape_decaler[NB_LANGUES];
extern const char* const etape_lisser[NB_LANGUES];
extern const char* const etape_bruit[NB_LANGUES];
// Labels of the number asked by Scale, Shift, Smooth and Add noise.
extern const char* const sel_facteur[NB_LANGUES];
extern const char* const sel_decalage[NB_LANGUES];
extern const char* const sel_largeur[NB_LANGUES];
extern const char* const sel_amplitude[NB_LANGUES];
// Paste: a line that holds no number (%d its number, %s its text); nothing to paste.
extern const char* const sel_ligne_fausse[NB_LANGUES];
extern const char* const sel_presse_vide[NB_LANGUES];
// Bottom strip: "first..last (count)"; the measuring cursors' hint.
extern const char* const sel_bandeau[NB_LANGUES];
extern const char* const mesure_aide[NB_LANGUES];
// Edit > Invert values and its toolbar button (negates the selection, or everything), its undo step;
// Transform > Reverse in time (the selection's last point first) and its undo step.
extern const char* const item_negatif[NB_LANGUES];
extern const char* const toolb_negatif[NB_LANGUES];
extern const char* const etape_negatif[NB_LANGUES];
extern const char* const item_retourner[NB_LANGUES];
extern const char* const etape_retourner[NB_LANGUES];
// Paste from several columns or after header lines, on the status line: values pasted, the column
// taken (from 1), the columns found, the header lines skipped.
extern const char* const sel_colle_colonne[NB_LANGUES];
// ---------------------------------------------------------------- spans, fades, windows
// Edit > Insert points (a count and a value asked), Insert clipboard, Delete and close the gap; their
// undo steps; the labels of the numbers asked; the status line without a selection, after an insert
// (%d inserted, %d where, %d lost at the end) and a deletion (%d deleted, %s the padding).
extern const char* const item_inserer[NB_LANGUES];
extern const char* const item_inserer_presse[NB_LANGUES];
extern const char* const item_supprimer_plage[NB_LANGUES];
extern const char* const etape_inserer[NB_LANGUES];
extern const char* const etape_inserer_presse[NB_LANGUES];
extern const char* const etape_supprimer_plage[NB_LANGUES];
extern const char* const sel_nb_points[NB_LANGUES];
extern const char* const sel_valeur[NB_LANGUES];
extern const char* const sel_sans_plage[NB_LANGUES];
extern const char* const sel_insere[NB_LANGUES];
extern const char* const sel_supprime[NB_LANGUES];
// Transform > Fade in, Fade out, the windows (Hann, Hamming, Blackman, Tukey: the order of
// ops::Fenetre) and their undo steps; Tukey's tapered fraction asked.
extern const char* const item_fondu_entree[NB_LANGUES];
extern const char* const item_fondu_sortie[NB_LANGUES];
extern const char* const etape_fondu_entree[NB_LANGUES];
extern const char* const etape_fondu_sortie[NB_LANGUES];
extern const char* const item_fenetres[4][NB_LANGUES];
extern const char* const etape_fenetres[4][NB_LANGUES];
extern const char* const sel_tukey[NB_LANGUES];
extern const char* const ecretage_bandeau[NB_LANGUES];
extern const char* const ecretage_canal[NB_LANGUES];
extern const char* const ecretage_sans_generateur[NB_LANGUES];
extern const char* const item_ajuste_sortie[NB_LANGUES];
extern const char* const etape_ajuste_sortie[NB_LANGUES];
extern const char* const ajuste_impossible[NB_LANGUES];
extern const char* const item_auto_y[NB_LANGUES];
extern const char* const etape_point[NB_LANGUES];
// View > Compare with...: the item, its dialog (title, what it does, the rows: %s a document's title or a
// file's name, %d a store and %s its name, the buttons), a reference named in the strip (%d store, %s " (name)"),
// the strip (%s the reference; %s codes, %s percent and %s " = volts" or ""; %s codes and %s " = volts" or
// ""), its tooltip (%s the point of the largest difference) and, once, the end of a comparison whose
// reference closed (%s its title).
extern const char* const item_comparer[NB_LANGUES];
extern const char* const cmp_titre[NB_LANGUES];
extern const char* const cmp_consigne[NB_LANGUES];
extern const char* const cmp_document[NB_LANGUES];
extern const char* const cmp_fichier[NB_LANGUES];
extern const char* const cmp_autre_fichier[NB_LANGUES];
extern const char* const cmp_stock[NB_LANGUES];
extern const char* const cmp_stock_nom[NB_LANGUES];
extern const char* const cmp_comparer[NB_LANGUES];
extern const char* const cmp_arreter[NB_LANGUES];
extern const char* const cmp_nom_stock[NB_LANGUES];
extern const char* const cmp_avec[NB_LANGUES];
extern const char* const cmp_max[NB_LANGUES];
extern const char* const cmp_rms[NB_LANGUES];
extern const char* const cmp_bulle[NB_LANGUES];
extern const char* const cmp_ferme[NB_LANGUES];
// ---------------------------------------------------------------- formula editor, spectrum, loop seam
extern const char* const item_formule[NB_LANGUES];
extern const char* const item_spectre[NB_LANGUES];
extern const char* const pan_formule[NB_LANGUES];
extern const char* const formule_expr[NB_LANGUES];
extern const char* const formule_recentes[NB_LANGUES];
extern const char* const formule_aide[NB_LANGUES];
// Values of the preview: lowest, highest (%.0f each).
extern const char* const formule_valeurs[NB_LANGUES];
extern const char* const etape_formule[NB_LANGUES];
// Errors: position from 1 (%1$d), token (%2$s); a point number (%d) for non-finite values.
extern const char* const formule_err_vide[NB_LANGUES];
extern const char* const formule_err_inattendu[NB_LANGUES];
extern const char* const formule_err_inconnu[NB_LANGUES];
extern const char* const formule_err_parenthese[NB_LANGUES];
extern const char* const formule_err_arguments[NB_LANGUES];
extern const char* const formule_err_fin[NB_LANGUES];
extern const char* const formule_err_conditionnel[NB_LANGUES];
extern const char* const formule_err_syntaxe[NB_LANGUES];
extern const char* const formule_err_nonfini[NB_LANGUES];
extern const char* const pan_spectre[NB_LANGUES];
extern const char* const spectre_axe[NB_LANGUES];
// spectre_unites[langue][k]: 0 harmonic number, 1 hertz.
extern const char* const spectre_unites[NB_LANGUES][2];
extern const char* const spectre_etendue[NB_LANGUES];
// The store-send panel's frequency used for the hertz axis (%s, formatted); the scale alone, against harmonics.
extern const char* const spectre_freq[NB_LANGUES];
extern const char* const spectre_db[NB_LANGUES];
// Seam: step in codes (%+d) and in % of full scale (%s, formatted with two decimals).
extern const char* const joint_saut[NB_LANGUES];
extern const char* const joint_seuil[NB_LANGUES];
extern const char* const joint_alerte[NB_LANGUES];
extern const char* const joint_correct[NB_LANGUES];
extern const char* const joint_points[NB_LANGUES];
extern const char* const joint_lisser[NB_LANGUES];
extern const char* const etape_joint[NB_LANGUES];
// Seam: the slopes before and after it (%+.2f each, codes per point); the slope breaks there.
extern const char* const joint_pente[NB_LANGUES];
extern const char* const joint_alerte_pente[NB_LANGUES];
// Spectrum measurements and markers. Display ring: 0 a line through the levels, 1 a stem per line.
extern const char* const spectre_affichage[NB_LANGUES];
extern const char* const spectre_affichages[NB_LANGUES][2];
// The fundamental: its harmonic number (%d), its frequency (%s) and its level (%s, dB).
extern const char* const spectre_fondamentale[NB_LANGUES];
extern const char* const spectre_sans_fondamentale[NB_LANGUES];
// THD (%s, dB), THD in % (%s), harmonics counted (%d), SNR (%s), SFDR (%s), crest factor (%s); a
// value that cannot be measured is shown as a dash.
extern const char* const spectre_mesures[NB_LANGUES];
extern const char* const spectre_marqueur1[NB_LANGUES];
extern const char* const spectre_marqueur2[NB_LANGUES];
// Marker 1 and 2: frequency and level each (%s), then delta f and delta dB (%s).
extern const char* const spectre_ecart[NB_LANGUES];
extern const char* const spectre_placer[NB_LANGUES];
// Formula and models in volts. Ring of the formula panel and of the models panel: 0 codes, 1 volts.
extern const char* const formule_resultat[NB_LANGUES];
extern const char* const math_unite[NB_LANGUES];
extern const char* const unites_codes_volts[NB_LANGUES][2];
// The formula's variables, with the playback frequency (%1$s), amplitude (%2$s) and offset (%3$s).
extern const char* const formule_bulle[NB_LANGUES];
// Values of a preview in volts: lowest, highest (%s each, with their unit).
extern const char* const formule_valeurs_volts[NB_LANGUES];
// Volts cannot be turned into codes: the playback amplitude is 0.
extern const char* const volts_sans_amplitude[NB_LANGUES];
// Models panel: some values of the preview lie beyond the codes and are clipped.
extern const char* const math_ecretes[NB_LANGUES];
// LAN links and verified transfers.
// Options menu item: read each store back after sending it.
extern const char* const item_verifie[NB_LANGUES];
// The store read back differs: store number, points that differ, first one, its value sent and read.
extern const char* const verif_ecart[NB_LANGUES];
// ---- Import and export of CSV, sound, .npy, .mat, .isf and .bin files
extern const char* const item_importer[NB_LANGUES];
extern const char* const item_exporter[NB_LANGUES];
extern const char* const etape_import[NB_LANGUES];
extern const char* const pan_import[NB_LANGUES];
extern const char* const pan_export[NB_LANGUES];
extern const char* const imp_colonne[NB_LANGUES];
extern const char* const imp_canal[NB_LANGUES];
extern const char* const imp_echelle[NB_LANGUES];
// imp_echelles[langue][mode]: raw codes, fit to full scale, volts.
extern const char* const imp_echelles[NB_LANGUES][3];
extern const char* const imp_apercu[NB_LANGUES];
extern const char* const imp_instruction[NB_LANGUES];
// Number of leading lines skipped (%lld), and the store-send panel's amplitude and offset (%s, %s: formatted).
extern const char* const imp_entete[NB_LANGUES];
extern const char* const imp_volts[NB_LANGUES];
extern const char* const exp_frequence[NB_LANGUES];
// Import errors; the place at fault: line or byte (%lld).
extern const char* const imp_err_vide[NB_LANGUES];
extern const char* const imp_err_nombre[NB_LANGUES];
extern const char* const imp_err_colonne[NB_LANGUES];
extern const char* const imp_err_nonfini[NB_LANGUES];
extern const char* const imp_err_entete[NB_LANGUES];
extern const char* const imp_err_tronque[NB_LANGUES];
extern const char* const imp_err_dtype[NB_LANGUES];
extern const char* const imp_err_son[NB_LANGUES];
extern const char* const imp_err_taille[NB_LANGUES];
extern const char* const imp_err_memoire[NB_LANGUES];
extern const char* const imp_lieu_ligne[NB_LANGUES];
extern const char* const imp_lieu_octet[NB_LANGUES];
extern const char* const exp_err[NB_LANGUES];
extern const char* const exp_titre[NB_LANGUES];
// Description of the file on the import panel: text (columns, separator name, decimal comma),
// sound (type, sample format, rate, channels), .npy (element type, rows, columns, order);
// then the number of values read.
extern const char* const imp_desc_texte[NB_LANGUES];
extern const char* const imp_separateurs[NB_LANGUES][4];
extern const char* const imp_virgule[NB_LANGUES];
extern const char* const imp_desc_son[NB_LANGUES];
extern const char* const imp_desc_npy[NB_LANGUES];
extern const char* const imp_ordres[NB_LANGUES][2];
extern const char* const imp_valeurs[NB_LANGUES];
// Scaling without finite codes; a stepped export's step not in the file; where nothing was found:
// no line of numbers in lines 1 to %lld, no line end in the first %lld bytes.
extern const char* const imp_err_echelle[NB_LANGUES];
extern const char* const imp_err_pas[NB_LANGUES];
extern const char* const imp_lieu_lignes[NB_LANGUES];
extern const char* const imp_lieu_fenetre[NB_LANGUES];
// Text files on the import panel: the separator and decimal-mark choices (the first item: as
// detected), the ambiguity said, rows with a header beside the data (%lld), the step read (%d of %d).
extern const char* const imp_separateur[NB_LANGUES];
extern const char* const imp_decimale[NB_LANGUES];
extern const char* const imp_auto[NB_LANGUES];
extern const char* const imp_decimales[NB_LANGUES][2];
extern const char* const imp_ambigu[NB_LANGUES];
extern const char* const imp_entete_cote[NB_LANGUES];
extern const char* const imp_etape[NB_LANGUES];
// .mat (level, variable name, class, rows, columns; whether its columns or rows are the series),
// .isf (bits a sample, points), .bin (buffers, this buffer's label); the variable list, the row
// field of a matrix read by rows.
extern const char* const imp_desc_mat[NB_LANGUES];
extern const char* const imp_sens[NB_LANGUES][2];
extern const char* const imp_desc_isf[NB_LANGUES];
extern const char* const imp_desc_bin[NB_LANGUES];
extern const char* const imp_variable[NB_LANGUES];
extern const char* const imp_ligne[NB_LANGUES];
extern const char* const imp_err_mat[NB_LANGUES];
extern const char* const imp_err_variable[NB_LANGUES];
// The waveform library: File menu item, window title, folder button, filter hint, the empty-store
// mark of a thumbnail, a folder without waveform files, the count shown (%d of %d).
extern const char* const item_bibliotheque[NB_LANGUES];
extern const char* const bib_titre[NB_LANGUES];
extern const char* const bib_dossier[NB_LANGUES];
extern const char* const bib_filtre[NB_LANGUES];
extern const char* const bib_vide[NB_LANGUES];
extern const char* const bib_aucun[NB_LANGUES];
extern const char* const bib_compte[NB_LANGUES];
// The store library: Generator menu item, window title (then the generator's identification, %s),
// Refresh button, the mark of a store that could not be read, the state line before a first reading,
// after one (%s the time) and after a store sent (%d its number), the hint on using the thumbnails.
extern const char* const item_stocks[NB_LANGUES];
extern const char* const stk_titre[NB_LANGUES];
extern const char* const stk_actualiser[NB_LANGUES];
extern const char* const stk_erreur[NB_LANGUES];
extern const char* const stk_pas_lu[NB_LANGUES];
extern const char* const stk_lu[NB_LANGUES];
extern const char* const stk_envoye[NB_LANGUES];
extern const char* const stk_aide[NB_LANGUES];
// Error boxes of files: the file's path (%s), then the error (%s); a folder or an empty file given as a
// waveform file (%s its path).
extern const char* const fich_nomme[NB_LANGUES];
extern const char* const fich_dossier[NB_LANGUES];
extern const char* const fich_vide[NB_LANGUES];
// ---- About box, decimal mark
// Heading of the list of libraries and their licences.
extern const char* const apropos_bibliotheques[NB_LANGUES];
// The decimal mark numbers are shown with in each language (a point is always read too).
extern const char* const marque_decimale[NB_LANGUES];
// Formula preview: after the values, how many points of the span were clipped to the 14-bit range (%d).
extern const char* const formule_ecretes[NB_LANGUES];
// Tooltip of the main graph: its mouse gestures.
extern const char* const graphe_gestes[NB_LANGUES];
extern const char* const apercu_gestes[NB_LANGUES];
// ---- Units of the view and the playback bar
// View menu; View > Units and its two items.
extern const char* const barre_vue[NB_LANGUES];
extern const char* const item_unites[NB_LANGUES];
extern const char* const item_unites_codes[NB_LANGUES];
extern const char* const item_unites_volts[NB_LANGUES];
// Titles of the main graph's axes in volts / seconds (the unit follows in brackets).
extern const char* const axe_temps[NB_LANGUES];
extern const char* const axe_tension[NB_LANGUES];
// Point table in volts: the new value's label (%s lowest and highest volts the codes give), and why a typed value
// is refused: not a voltage (%s what was typed); beyond the codes (%s the value, the amplitude, the offset, the
// lowest and highest volts).
extern const char* const tabnew_volts[NB_LANGUES];
extern const char* const tabnew_pas_tension[NB_LANGUES];
extern const char* const tabnew_hors_codes[NB_LANGUES];
// Playback bar of the main window: its caption, the captions of its fields, the channel's limits (%s maximum
// amplitude, peak) and their tooltip (%s channel, model, amplitude range, peak, offset).
extern const char* const lect_titre[NB_LANGUES];
extern const char* const lect_freq[NB_LANGUES];
extern const char* const lect_ampl[NB_LANGUES];
extern const char* const lect_offset[NB_LANGUES];
extern const char* const lect_limites[NB_LANGUES];
extern const char* const lect_limites_bulle[NB_LANGUES];
// Several generators: the connection dialog's Add button; the toolbar's selector (its tooltip, the state of each
// generator, the name of one never opened); Generator > Copy channel setup to... (the item, the dialog: title,
// captions, button; the parts of a setup; the status line: %s the source, the parts copied, then whether the
// target read back matches, or the parts that differ; the same channel chosen twice).
extern const char* const con_ajouter[NB_LANGUES];
extern const char* const gen_selecteur[NB_LANGUES];
extern const char* const gen_ouvert[NB_LANGUES];
extern const char* const gen_ferme[NB_LANGUES];
extern const char* const gen_perdu[NB_LANGUES];
extern const char* const gen_nouveau[NB_LANGUES];
extern const char* const item_copie_canal[NB_LANGUES];
extern const char* const cop_titre[NB_LANGUES];
extern const char* const cop_de[NB_LANGUES];
extern const char* const cop_vers[NB_LANGUES];
extern const char* const cop_copier[NB_LANGUES];
extern const char* const cop_parties[4][NB_LANGUES];
extern const char* const cop_identique[NB_LANGUES];
extern const char* const cop_differe[NB_LANGUES];
extern const char* const cop_meme_voie[NB_LANGUES];
// The store library: a document dropped on a store whose tab has gone meanwhile.
extern const char* const stk_document_parti[NB_LANGUES];
// The end of a refusal in the playback bar, in place of saisie_rien_envoye: the value kept (%s, with its unit).
extern const char* const lect_refus_fin[NB_LANGUES];
