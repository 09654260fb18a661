/*
 * Holds the texts of the user interface as constant tables, so showing one is an array lookup by
 * language index and no code runs here. The languages stand in the order French, English, German,
 * Spanish, Italian. Tables with a further dimension list choices whose positions callers rely on,
 * and three of them put that dimension before the language. Some texts are printf-style templates,
 * and there the arguments must suit all five languages at once. A double underscore in menu and
 * button texts marks the letter after it.
 */
#include "langue/catalogue.h"

// The position in the list is the only link between a text and its language: two swapped entries
// still compile and show up in the wrong language. A list with too few entries also compiles and
// leaves null pointers at its end.
const char* const barre_fichier[NB_LANGUES] = {"__Fichier", "__File", "__Datei", "__Fichero", "__File"};
// The marked letter can be an accented one, as in "__Édition". In UTF-8 it takes two bytes, so
// code that handles the mark has to take the whole character and not the next byte.
const char* const barre_edition[NB_LANGUES] = {"__Édition", "__Edit", "__Bearbeiten", "__Edición", "__Modifica"};
// Within one language the barre_ texts mark different letters, counting barre_vue further down: F,
// É, G, O, A in French and F, M, G, O, V in Italian. A new title needs a letter still free in each
// language.
const char* const barre_remote[NB_LANGUES] = {"__Générateur", "__Generator", "__Generator", "__Generador",
                                              "__Generatore"};
// A const array at namespace scope has internal linkage unless an earlier extern declaration says
// otherwise. A table used from other source files therefore needs its extern declaration visible
// here, through the header, or the link fails.
const char* const barre_option[NB_LANGUES] = {"__Options", "__Options", "__Optionen", "__Opciones", "__Opzioni"};
// The trailing dots are part of the text. toolb_ouvrir holds the same words without dots and mark,
// so a reworded command has to be changed in both tables.
const char* const item_ouvrir[NB_LANGUES] = {"__Ouvrir...", "__Open...", "__Öffnen...", "__Abrir...", "__Apri..."};
// The mark can fall inside a word: "S__ave..." reads Save and "Speic__hern..." reads Speichern.
// Searching the sources for the plain word therefore misses these entries.
const char* const item_enregist[NB_LANGUES] = {"__Enregistrer...", "S__ave...", "Speic__hern...", "Guardar...",
                                               "Sa__lva..."};
// The file commands (new, open, close, save, print, quit, import, export, next and previous
// document, waveform library) mark no letter twice within a language. English "Prin__t..." takes T
// because P belongs to "__Previous document".
const char* const item_imprim[NB_LANGUES] = {"__Imprimer...", "Prin__t...", "__Drucken...", "__Imprimir...",
                                             "S__tampa..."};
// English says Exit here but Quit in the tables quitter, annuler and retour; the other four
// languages use one word throughout.
const char* const item_quitter[NB_LANGUES] = {"__Quitter", "E__xit", "__Beenden", "Sali__r", "__Esci"};
// The drawing tools share a pool of marked letters with undo, clipboard, selection, formula and
// spectrum commands, and none repeats within a language. English "Dra__wing" takes W since D is
// used by "Spectrum an__d loop seam...".
const char* const item_dessin[NB_LANGUES] = {"__Dessin", "Dra__wing", "__Zeichnen", "Di__bujo", "__Disegno"};
// French marks G because S is taken by "Dé__sélectionner"; the other four languages mark S.
const char* const item_segment[NB_LANGUES] = {"Se__gment", "__Segment", "__Segment", "__Segmento", "__Segmento"};
// Italian marks H, not M, as M is the letter of "Eli__mina".
const char* const item_math[NB_LANGUES] = {"__Math...", "__Math...", "__Math...", "__Mat...", "Mat__h..."};
// No trailing dots except in French. English and Italian mark B, because T is free for neither:
// Italian uses it in "Ripe__ti" and English in "Prin__t...".
const char* const item_tableau[NB_LANGUES] = {"__Tableau...", "Ta__ble", "__Tabelle", "__Cuadro", "Ta__bella"};
// This command and item_imporarb carry the arbitrary signal in opposite directions, to the
// generator and from it. Both texts must keep the direction clear, since they differ by little
// else.
const char* const item_envoiarb[NB_LANGUES] = {"__Envoi signal arbitraire...", "Signal __transmission to generator...",
                                               "__Signal an Generator...", "__Envío señal en generador...",
                                               "__Invio segnale al generatore..."};
// The wording changes by language between importing, reading and "auslesen", but it is the same
// direction as toolb_lecarb: from the generator into the program.
const char* const item_imporarb[NB_LANGUES] = {"__Importer signal arbitraire...", "Signal __reading on generator...",
                                               "Signal Generator aus__lesen...", "__Lectura señal en generador...",
                                               "__Lettura segnale sul generatore..."};
// The configuration counterpart of item_envoiarb: it speaks of settings, not of waveform points. C
// is marked in four languages and K in German, after the spelling of the word.
const char* const item_envoicfg[NB_LANGUES] = {
    "Envoi __configuration...", "Send __configuration to generator...", "__Konfiguration an Generator senden...",
    "Envío __configuración al generador...", "Invio __configurazione al generatore..."};
// The English, German, Spanish and Italian texts speak of saving, the French one of importing.
// cfg_muet tells the user that the file was not saved when the generator stays silent, which
// matches the saving sense.
const char* const item_imporcfg[NB_LANGUES] = {
    "Importer co__nfiguration...", "Sa__ve generator configuration...", "Generatorkonfiguration spei__chern...",
    "__Guardar configuración del generador...", "__Salva configurazione del generatore..."};
// Without its mark and dots this is the text of toolb_param in all five languages, so the two
// tables change together.
const char* const item_param[NB_LANGUES] = {"__Paramètres généraux...", "General __parameters...",
                                            "Allgemeine __Parameter...", "__Parámetros generales...",
                                            "__Parametri generali..."};
// The four mode commands (arbitrary, modulation, sweep, burst) mark A, M, W and B in all five
// languages. A new wording should keep these letters, so that the same key serves whatever the
// language.
const char* const item_arb[NB_LANGUES] = {"Mode __arbitraire...", "__Arbitrary mode...", "__Arbiträrmodus...",
                                          "Modo __arbitrario...", "Modalità __arbitraria..."};
const char* const item_mod[NB_LANGUES] = {"Mode __modulation...", "__Modulation mode...", "__Modulationsmodus...",
                                          "Modo de __modulación...", "Modalità di __modulazione..."};
// W is marked, not S, and the Spanish text keeps the word sweep in brackets after "barrido", which
// has no W of its own.
const char* const item_sweep[NB_LANGUES] = {"Mode s__weep...", "S__weep mode...", "S__weep-Modus...",
                                            "Modo de barrido (s__weep)...", "Modalità s__weep..."};
// Built like the sweep entry: Spanish gives its own word first and keeps the English one in
// brackets to hold the marked B.
const char* const item_burst[NB_LANGUES] = {"Mode __burst...", "__Burst mode...", "__Burst-Modus...",
                                            "Modo de ráfaga (__burst)...", "Modalità __burst..."};
// Names the same dialog subject as con_titre, but the two are separate texts: German has
// "Kommunikation mit dem Generator" here and "Verbindung zum Generator" there.
const char* const item_comrq[NB_LANGUES] = {"Communication avec __générateur...", "Communication with __generator...",
                                            "Kommunikation mit dem __Generator...", "Comunicación con __generador...",
                                            "Comunicazione col __generatore..."};
// This is shown in the language in use, not in the one the user looks for, so it is a lookup by
// the current index like the rest.
const char* const item_langue[NB_LANGUES] = {"__Langue...", "__Language...", "__Sprache...", "__Idioma...",
                                             "__Lingua..."};
// Spanish speaks of saving before leaving, the others of saving on leaving; the mark in Spanish is
// therefore on "salir" and not on the first word.
const char* const item_enr_cfg[NB_LANGUES] = {
    "__Enregistrer la configuration en sortant", "__Save settings on exit", "__Konfiguration beim Beenden speichern",
    "Grabar la configuración antes de __salir", "__Salva la configurazione all'uscita"};
const char* const item_sommaire[NB_LANGUES] = {"__Sommaire", "__Contents", "In__halt", "__Sumario", "__Sommario"};
// The text stops before the program name and ends in dots, with a blank in front of them; it has
// no placeholder, so it must be shown as it is.
const char* const item_apropos[NB_LANGUES] = {"À __propos de ...", "__About ...", "__Info über ...", "__Acerca de ...",
                                              "__Informazioni su ..."};
// The toolb_ texts carry no double underscore. Where the mark is not interpreted it would appear
// on screen, so menu texts cannot be reused in their place.
const char* const toolb_ouvrir[NB_LANGUES] = {"Ouvrir", "Open", "Öffnen", "Abrir", "Apri"};
// Same words as item_enregist, cleaned of mark and dots in all five languages.
const char* const toolb_enregist[NB_LANGUES] = {"Enregistrer", "Save", "Speichern", "Guardar", "Salva"};
const char* const toolb_impression[NB_LANGUES] = {"Imprimer", "Print", "Drucken", "Imprimir", "Stampa"};
// The menu calls this tool Drawing (item_dessin), the toolbar describes how it plots. Together
// with toolb_segment the text has to tell the two drawing methods apart.
const char* const toolb_courbe[NB_LANGUES] = {"Tracé par courbe", "Plot by curve", "Zeichnung pro Kurve",
                                              "Trazado por curva", "Tracciato mediante curva"};
// Parallel in form to toolb_courbe: the last word alone tells the user which of the two methods it
// is.
const char* const toolb_segment[NB_LANGUES] = {"Tracé par segment", "Plot by segment", "Zeichnung pro Segment",
                                               "Trazado por segmento", "Tracciato mediante segmento"};
// Identical to pan_math in all five languages.
const char* const toolb_math[NB_LANGUES] = {"Modèles mathématiques", "Mathematical models", "Mathematische Modelle",
                                            "Modelos matemáticos", "Modelli matematici"};
// Identical to pan_tab; the undo step for the same tool has its own shorter or differently spelt
// text in etape_tableau.
const char* const toolb_tableau[NB_LANGUES] = {"Tableau de points", "Point table", "Punktetabelle", "Cuadro de puntos",
                                               "Tabella di punti"};
// Identical to pan_envarb in all five languages, so renaming the transfer means editing both.
const char* const toolb_envarb[NB_LANGUES] = {"Envoi signal sur générateur", "Signal transmission to generator",
                                              "Signal an Generator", "Envío señal en generador",
                                              "Invio segnale al generatore"};
// pan_lecarb words the same subject differently ("Arbitrary signal reading"), so this pair is not
// interchangeable, unlike toolb_envarb and pan_envarb.
const char* const toolb_lecarb[NB_LANGUES] = {"Lecture signal sur générateur", "Signal reading on generator",
                                              "Signal Generator auslesen", "Lectura señal en generador",
                                              "Lettura segnale sul generatore"};
// Written without mark and dots, but otherwise equal to item_param.
const char* const toolb_param[NB_LANGUES] = {"Paramètres généraux", "General parameters", "Allgemeine Parameter",
                                             "Parámetros generales", "Parametri generali"};
const char* const toolb_aide[NB_LANGUES] = {"Aide", "Help", "Hilfe", "Ayuda", "Aiuto"};
// Spanish and English share the same word, which is no slip of position: the fourth entry is
// Spanish.
const char* const erreur[NB_LANGUES] = {"Erreur", "Error", "Fehler", "Error", "Errore"};
// In spite of the table's name the text says Quit. princ_msgmodif explains the choice with the
// same word in each language ("Quit drops it"), so changing one without the other would leave the
// hint naming a word that is not on screen.
const char* const annuler[NB_LANGUES] = {"__Quitter", "__Quit", "__Beenden", "__Salir", "__Esci"};
// Entry for entry the same as annuler, marks included. The two stay separate tables, so a change
// to one does not reach the other.
const char* const retour[NB_LANGUES] = {"__Quitter", "__Quit", "__Beenden", "__Salir", "__Esci"};
// Covers a file that is not there. fich_pbopen covers an opening that fails, fich_format a content
// that is not understood, fich_vide an empty file and fich_dossier a folder.
const char* const fich_inexist[NB_LANGUES] = {"Fichier introuvable", "No file found", "Datei nicht gefunden",
                                              "Fichero no encontrado", "File non trovato"};
// About the content after the file has been opened, so it must not be used for an opening failure.
const char* const fich_format[NB_LANGUES] = {"Format de fichier invalide", "Invalid file format",
                                             "Ungültiges Dateiformat", "Formato de fichero no válido",
                                             "Formato file non valido"};
// The text gives no cause and no name. fich_nomme can put a name in front: its two placeholders
// take a name and then a message.
const char* const fich_pbopen[NB_LANGUES] = {"Erreur d'ouverture de fichier", "Error opening file",
                                             "Fehler beim Öffnen der Datei", "Error en la apertura del fichero",
                                             "Errore di apertura file"};
// Takes the file name, then the reason. The reason continues the sentence after a colon and the
// template adds the full stop, so the phrases in ini_raisons start in lower case and end without
// one. The text also promises that defaults are used and that the file is left alone, which the
// caller has to keep.
const char* const ini_illisible[NB_LANGUES] = {
    "Le fichier de réglages %s n'a pas pu être lu : %s.\nLes réglages par défaut sont utilisés ; le fichier est laissé "
    "tel quel.",
    "The settings file %s could not be read: %s.\nThe default settings are used; the file is left as it is.",
    "Die Einstellungsdatei %s konnte nicht gelesen werden: %s.\nDie Standardeinstellungen werden verwendet; die Datei "
    "bleibt unverändert.",
    "No se pudo leer el archivo de ajustes %s: %s.\nSe usan los ajustes predeterminados; el archivo se deja como está.",
    "Impossibile leggere il file delle impostazioni %s: %s.\nVengono usate le impostazioni predefinite; il file resta "
    "invariato."};
// Language first, then reason: 0 not a regular file, 1 a link to nothing, 2 reading refused or
// failed. The pronouns refer back to the word for file in ini_illisible, hence German "sie" for
// "die Datei"; a change of noun there would need a change of pronoun here.
const char* const ini_raisons[NB_LANGUES][3] = {
    {"ce n'est pas un fichier ordinaire", "c'est un lien vers rien", "sa lecture a été refusée ou a échoué"},
    {"it is not a regular file", "it is a link to nothing", "reading it was refused or failed"},
    {"sie ist keine gewöhnliche Datei", "sie ist ein Verweis ins Leere", "das Lesen wurde verweigert oder schlug fehl"},
    {"no es un archivo normal", "es un enlace a nada", "su lectura fue denegada o falló"},
    {"non è un file normale", "è un collegamento a nulla", "la lettura è stata negata o non è riuscita"}};
// The question ends in a line feed, so anything appended to it starts on a line of its own.
const char* const confir1[NB_LANGUES] = {"Voulez-vous configurer le générateur avec ce fichier ?\n",
                                         "Do you want to configure the generator with this file?\n",
                                         "Wollen Sie den Generator mit dieser Datei konfigurieren?\n",
                                         "¿Quieres configurar el generador con este archivo?\n",
                                         "Vuoi configurare il generatore con questo file?\n"};
// Plain form without a mark, unlike annuler and retour, which hold the same words with the first
// letter marked.
const char* const quitter[NB_LANGUES] = {"Quitter", "Quit", "Beenden", "Salir", "Esci"};
// Ends in a line feed like confir1. The program name is written into the sentence and not passed
// in, so it occurs once in each language.
const char* const conf_quitter[NB_LANGUES] = {"Êtes-vous sûr de vouloir quitter ZEMPRA ?\n",
                                              "Are you sure you want to quit ZEMPRA?\n", "Wollen Sie ZEMPRA beenden?\n",
                                              "¿Está a punto de salir de ZEMPRA?\n", "Uscire da ZEMPRA?\n"};
// The line break is placed by hand in each language, so that no line gets long; a longer wording
// has to move it.
const char* const depl_courbe[NB_LANGUES] = {
    "Choisir l'intervalle,\npuis le valider par OK.", "Choose the interval,\nthen press OK.",
    "Gewünschten Bereich wählen,\ndann mit OK bestätigen.", "Confirmar el intervalo deseado\nmediante OK.",
    "Convalidare l'intervallo desiderato\ntramite OK."};
// Start and width describe the interval together; there is no text for its end. With start 100 and
// width 50 the interval covers 50 points from 100.
const char* const inter_debut[NB_LANGUES] = {"Début", "Start", "Starten", "Inicio", "Inizio"};
const char* const inter_larg[NB_LANGUES] = {"Largeur", "Width", "Breite", "Ancho", "Larghezza"};
// Label for the three choices in inter_reech_choix.
const char* const inter_reech[NB_LANGUES] = {"Rééchantillonnage", "Resampling", "Neuabtastung", "Remuestreo",
                                             "Ricampionamento"};
// Language first, then method: 0 picks one source sample for each point, 1 interpolates on a
// straight line between neighbours, 2 weighs many neighbours with a windowed sinc. The position is
// what code sees of the user's choice, so reordering a row would change the method behind the
// text.
const char* const inter_reech_choix[NB_LANGUES][3] = {
    {"Prélèvement (un échantillon chacun)", "Linéaire", "Limité en bande (sinc fenêtré)"},
    {"Pick (one sample each)", "Linear", "Band-limited (windowed sinc)"},
    {"Auswahl (je ein Abtastwert)", "Linear", "Bandbegrenzt (gefensterter Sinc)"},
    {"Selección (una muestra cada uno)", "Lineal", "Limitado en banda (sinc con ventana)"},
    {"Prelievo (un campione ciascuno)", "Lineare", "A banda limitata (sinc finestrato)"}};
// The placeholder stands without a unit after it, so the caller passes a frequency with its unit,
// for example "1 kHz". The sentence goes on after it, which rules out simple appending.
const char* const sel_lecture[NB_LANGUES] = {
    "Régler la fréquence de lecture à %s pour qu'il joue à sa propre vitesse",
    "Set the playback frequency to %s so it plays at its own speed",
    "Wiedergabefrequenz auf %s setzen, damit es in seinem eigenen Tempo läuft",
    "Ajustar la frecuencia de reproducción a %s para que suene a su propia velocidad",
    "Impostare la frequenza di riproduzione a %s perché suoni alla sua velocità"};
// Reading goes from the generator to the program. Later lect_ tables such as lect_titre and
// lect_freq are about playback and have nothing to do with this.
const char* const lect_cfg[NB_LANGUES] = {"Lecture configuration générateur", "Read generator configuration",
                                          "Konfiguration Generator auslesen", "Lectura configuración generador",
                                          "Lettura configurazione generatore"};
// The opposite direction of lect_cfg; the German text is the one in item_envoicfg without mark and
// dots.
const char* const env_cfg[NB_LANGUES] = {"Envoi configuration générateur", "Send generator configuration",
                                         "Konfiguration an Generator senden", "Envío configuración generador",
                                         "Invio configurazione generatore"};
// For a link that could not be made at all. A link that breaks later has lien_perdu, and one that
// is up but silent has gen_muet.
const char* const err_connec[NB_LANGUES] = {"Connexion impossible", "Unable to connect", "Verbindung unmöglich",
                                            "Conexión imposible", "Connessione impossibile"};
// Lower case, to fit inside other text; German keeps the capital because nouns take one.
const char* const princ_curseur[NB_LANGUES] = {"curseur", "cursor", "Cursor", "cursor", "cursore"};
// Names the two ways out of an edit. OK is the same in all languages, while the second word must
// match annuler and retour.
const char* const princ_msgmodif[NB_LANGUES] = {
    "OK garde la courbe, Quitter l'abandonne", "OK keeps the curve, Quit drops it",
    "OK übernimmt die Kurve, Beenden verwirft sie", "OK conserva la curva, Salir la descarta",
    "OK mantiene la curva, Esci la scarta"};
// The order of gestures matters: the double click sets where the segment starts and the single
// click where it ends. Three lines, with the breaks at the same places in every language.
const char* const princ_msgseg[NB_LANGUES] = {
    "Édition de segment :\ndouble clic = point de départ\nsimple clic = point d'arrivée",
    "Edit segment:\ndouble click = first point\nsingle click = last point",
    "Segmentbearbeitung:\nDoppelklick = Ausgangspunkt\neinfacher Klick = Zielpunkt",
    "Edición de segmento:\nhacer doble clic = punto de salida\nhacer un solo clic = punto de llegada",
    "Edizione di segmento:\ndoppio clic = punto iniziale\nclic singolo = punto finale"};
// A text of its own with the same content as toolb_math; the menu uses the shorter item_math.
const char* const pan_math[NB_LANGUES] = {"Modèles mathématiques", "Mathematical models", "Mathematische Modelle",
                                          "Modelos matemáticos", "Modelli matematici"};
// Label for the list in math_formes.
const char* const math_form[NB_LANGUES] = {"Forme du signal", "Signal shape", "Signalform", "Forma de la señal",
                                           "Forma del segnale"};
// math_first and math_last bound the span that is written, and math_erreur is the message for a
// first point beyond the last.
const char* const math_first[NB_LANGUES] = {"Premier point", "First point", "Erster Punkt", "Primer punto",
                                            "Primo punto"};
const char* const math_last[NB_LANGUES] = {"Dernier point", "Last point", "Letzter Punkt", "Último punto",
                                           "Ultimo punto"};
// No unit in the label, because amplitude and offset can be given in codes or in volts; math_unite
// and unites_codes_volts name the choice.
const char* const math_amp[NB_LANGUES] = {"Amplitude", "Amplitude", "Amplitude", "Amplitud", "Ampiezza"};
// The same word in all five languages, yet still a full table, so that it is looked up by language
// index like its neighbours.
const char* const math_offset[NB_LANGUES] = {"Offset", "Offset", "Offset", "Offset", "Offset"};
// Counts repetitions of the shape between the first and last point, not over the whole waveform as
// such.
const char* const math_nbper[NB_LANGUES] = {"Nombre de périodes", "Number of periods", "Anzahl der Perioden",
                                            "Cantidad de periodos", "Numero di periodi"};
// Label for math_action_liste, which says how the new shape is combined with the points already
// there.
const char* const math_action[NB_LANGUES] = {"Action sur la courbe d'origine", "Action on original curve",
                                             "Einwirkung auf die Ursprungskurve", "Acción en la curva original",
                                             "Azione sulla curva iniziale"};
// The same French, English and German words stand in imp_echelle for the import; Spanish and
// Italian differ between the two.
const char* const math_echelle[NB_LANGUES] = {"Mise à l'échelle", "Scaling", "Skalierung", "Puesta a escala",
                                              "Messa in scala"};
// Speaks of a first point greater than the last one. Equal bounds, a span of a single point, are
// not what the sentence describes.
const char* const math_erreur[NB_LANGUES] = {
    "Premier point plus grand que dernier point", "First point greater than last point",
    "Erster Punkt größer als letzter Punkt", "Primer punto mayor que último punto",
    "Primo punto più grande dell'ultimo punto"};
// Shares its five entries with toolb_tableau.
const char* const pan_tab[NB_LANGUES] = {"Tableau de points", "Point table", "Punktetabelle", "Cuadro de puntos",
                                         "Tabella di punti"};
// Describes editing single points in the table, as opposed to shapes laid over a span.
const char* const tab_tabx[NB_LANGUES] = {"Modification points par points", "Point-by-point editing",
                                          "Punktweise Änderung", "Modificación punto por punto",
                                          "Modifica punto per punto"};
// Two lines split by hand. The gesture it names leads to a prompt for one value, for which
// tabnew_val and tabnew_volts hold the texts in codes and in volts.
const char* const tab_text[NB_LANGUES] = {
    "Double clic sur une ligne\npour en modifier la valeur.", "Double-click on a line\nto modify its value.",
    "Doppelklick auf eine Zeile,\num ihren Wert zu verändern.",
    "Hacer doble clic en una línea\npara modificar su valor.", "Doppio clic su una linea\nper modificarne il valore."};
// The bounds are those of a signed 14-bit number: 16384 codes from -8192 to +8191, so the negative
// side reaches one code further. They are written out in each language and do not follow a
// constant.
const char* const tabnew_val[NB_LANGUES] = {
    "Entrer la nouvelle valeur entre -8192 et +8191", "Enter the new value between -8192 and +8191",
    "Den neuen Wert zwischen -8192 und +8191 eingeben", "Entrar el nuevo valor entre -8192 y +8191",
    "Inserire il nuovo valore fra -8192 e +8191"};
// All five languages put the word configuration next to the text of item_param; German uses the
// verb.
const char* const pan_param[NB_LANGUES] = {"Configuration Paramètres généraux", "General parameter configuration",
                                           "Allgemeine Parameter konfigurieren", "Configuración Parámetros generales",
                                           "Configurazione Parametri generali"};
// Ends in a blank on purpose: the upper frequency limit is to be appended, as in "from 1µHz to "
// followed by "60MHz". Trimming the text would join the two.
const char* const param_cfreq[NB_LANGUES] = {"de 1µHz à ", "from 1µHz to ", "von 1µHz bis ", "de 1µHz a ",
                                             "da 1µHz a "};
// The wide output range: 20 V peak to peak is the span from -10 V to 10 V given in param_msgDC1.
// The decimal mark is written by hand in each language, comma everywhere but in English.
const char* const param_msgAmp1[NB_LANGUES] = {"de 0,004V à 20V", "from 0.004V to 20V", "von 0,004V bis 20V",
                                               "de 0,004V a 20V", "da 0,004V a 20V"};
// The narrow range: 6 V peak to peak spans -3 V to 3 V as in param_msgDC2. The lower end is the
// same 4 mV as in the wide range.
const char* const param_msgAmp2[NB_LANGUES] = {"de 0,004V à 6V", "from 0.004V to 6V", "von 0,004V bis 6V",
                                               "de 0,004V a 6V", "da 0,004V a 6V"};
// Upper ends of the two Stdev texts stand in the same ratio as the voltage ranges: 1.625 V to
// 487.5 mV is 10 to 3.
const char* const param_msgStdev1[NB_LANGUES] = {"de 0,5mV à 1,625V", "from 0.5mV to 1.625V", "von 0,5mV bis 1,625V",
                                                 "de 0,5mV a 1,625V", "da 0,5mV a 1,625V"};
// The upper end is in millivolts here but in volts in the wide range, so the two texts cannot be
// turned into each other by changing the digits alone.
const char* const param_msgStdev2[NB_LANGUES] = {"de 0,5mV à 487,5mV", "from 0.5mV to 487.5mV", "von 0,5mV bis 487,5mV",
                                                 "de 0,5mV a 487,5mV", "da 0,5mV a 487,5mV"};
// A constant level has no swing, so it can use the full range, unlike the offsets in
// param_msgOff1.
const char* const param_msgDC1[NB_LANGUES] = {"de -10V à 10V", "from -10V to 10V", "von -10V bis 10V", "de -10V a 10V",
                                              "da -10V a 10V"};
// The narrow counterpart; the texts ending in 2 keep to 3 V where those ending in 1 keep to 10 V.
const char* const param_msgDC2[NB_LANGUES] = {"de -3V à 3V", "from -3V to 3V", "von -3V bis 3V", "de -3V a 3V",
                                              "da -3V a 3V"};
// The offset stops 2 mV short of 10 V, which is half of the smallest amplitude: a 4 mV signal on
// 9.998 V peaks at exactly 10 V.
const char* const param_msgOff1[NB_LANGUES] = {"de -9,998V à 9,998V", "from -9.998V to 9.998V",
                                               "von -9,998V bis 9,998V", "de -9,998V a 9,998V", "da -9,998V a 9,998V"};
// Same arithmetic on the narrow range: 3 V less half of 4 mV gives 2.998 V.
const char* const param_msgOff2[NB_LANGUES] = {"de -2,998V à 2,998V", "from -2.998V to 2.998V",
                                               "von -2,998V bis 2,998V", "de -2,998V a 2,998V", "da -2,998V a 2,998V"};
// The mean stops 4 mV short of the limit, twice the margin of the offset texts, so the two sets
// must not be merged.
const char* const param_msgMean1[NB_LANGUES] = {"de -9,996V à 9,996V", "from -9.996V to 9.996V",
                                                "von -9,996V bis 9,996V", "de -9,996V a 9,996V", "da -9,996V a 9,996V"};
// The narrow range with the same 4 mV margin: 3 V less 0.004 V.
const char* const param_msgMean2[NB_LANGUES] = {"de -2,996V à 2,996V", "from -2.996V to 2.996V",
                                                "von -2,996V bis 2,996V", "de -2,996V a 2,996V", "da -2,996V a 2,996V"};
// These texts are shown as they stand. The bare percent signs would be taken as conversions if
// such a text were passed as a printf format.
const char* const param_msgsymSquare[NB_LANGUES] = {"de 20% à 80%", "from 20% to 80%", "von 20% bis 80%",
                                                    "de 20% a 80%", "da 20% a 80%"};
// Both ends are included: at 0% or 100% one flank of the ramp vanishes and a sawtooth is left.
const char* const param_msgsymRamp[NB_LANGUES] = {"de 0% à 100%", "from 0% to 100%", "von 0% bis 100%", "de 0% a 100%",
                                                  "da 0% a 100%"};
// Narrower than the ramp and wider than the square range, so each shape needs its own text.
const char* const param_msgsymPulse[NB_LANGUES] = {"de 0,1% à 99,9%", "from 0.1% to 99.9%", "von 0,1% bis 99,9%",
                                                   "de 0,1% a 99,9%", "da 0,1% a 99,9%"};
// One full turn. pm_deviation has the same entries but is a separate table, so that one limit can
// move without the other.
const char* const param_msgPhase[NB_LANGUES] = {"de 0° à 360°", "from 0° to 360°", "von 0° bis 360°", "de 0° a 360°",
                                                "da 0° a 360°"};
// The unit stands once at the end and applies to both numbers.
const char* const param_msgDelay[NB_LANGUES] = {"de 0 à 2000s", "from 0 to 2000s", "von 0 bis 2000s", "de 0 a 2000s",
                                                "da 0 a 2000s"};
// Sets the built-in shapes apart from the arbitrary ones, whose panel is named by pan_arb.
const char* const param_standard[NB_LANGUES] = {"Signaux standards", "Standard signals", "Standardsignale",
                                                "Señales estándares", "Segnali standard"};
// The abbreviation ARB is kept in all languages, in contrast to item_arb, where the word is
// written out.
const char* const pan_arb[NB_LANGUES] = {"Configuration Mode ARB", "Mode ARB configuration", "ARB-Modus konfigurieren",
                                         "Configuración del modo ARB", "Configurazione della modalità ARB"};
// English and German differ from the other modes in form, but the subject is the one opened by
// item_mod.
const char* const pan_mod[NB_LANGUES] = {"Configuration de la modulation", "Modulation configuration",
                                         "Modulation konfigurieren", "Configuración de la modulación",
                                         "Configurazione della modulazione"};
// The limit lies above 100%, which allows overmodulation: with the usual envelope of 1 plus depth
// times signal, a depth of 120% takes it down to -0.2 at the lowest point.
const char* const am_msgdepth[NB_LANGUES] = {"de 0% à 120%", "from 0% to 120%", "von 0% bis 120%", "de 0% a 120%",
                                             "da 0% a 120%"};
// Phase deviation in degrees. FM deviation is a frequency instead, so there is no fixed range text
// for it next to this one.
const char* const pm_deviation[NB_LANGUES] = {"de 0° à 360°", "from 0° to 360°", "von 0° bis 360°", "de 0° a 360°",
                                              "da 0° a 360°"};
// SWEEP in capitals except in German, which writes the compound "Sweep-Modus".
const char* const pan_sweep[NB_LANGUES] = {"Configuration Mode SWEEP", "Mode SWEEP configuration",
                                           "Sweep-Modus konfigurieren", "Configuración del modo SWEEP",
                                           "Configurazione della modalità SWEEP"};
// Unlike param_cfreq this text has no blank at its end, so whoever appends the upper limit has to
// add the separator.
const char* const sweep_msgfrq[NB_LANGUES] = {"de 0,001Hz à", "from 0.001Hz to", "von 0,001Hz bis", "de 0,001Hz a",
                                              "da 0,001Hz a"};
// Matches the label sweep_temps, which fixes the unit as seconds: half a millisecond cannot be
// entered, one millisecond is the shortest.
const char* const sweep_msgramp[NB_LANGUES] = {"de 0,001s à 500s", "from 0.001s to 500s", "von 0,001s bis 500s",
                                               "de 0,001s a 500s", "da 0,001s a 500s"};
// Built like pan_sweep, German exception included.
const char* const pan_burst[NB_LANGUES] = {"Configuration Mode BURST", "Mode BURST configuration",
                                           "Burst-Modus konfigurieren", "Configuración del modo BURST",
                                           "Configurazione della modalità BURST"};
// A count of whole cycles, so the range has no unit; it belongs to the label burst_cycles.
const char* const burst_msgburst[NB_LANGUES] = {"de 1 à 50000", "from 1 to 50000", "von 1 bis 50000", "de 1 a 50000",
                                                "da 1 a 50000"};
// One decimal place is shown, while param_msgPhase gives whole degrees; the degree sign stands
// after the upper number alone.
const char* const burst_msgphase[NB_LANGUES] = {"de 0,0 à 360,0°", "from 0.0 to 360.0°", "von 0,0 bis 360,0°",
                                                "de 0,0 a 360,0°", "da 0,0 a 360,0°"};
// States that the mode is on. It is a condition and not a command, which is the difference from
// mode_couper.
const char* const mode_marche[NB_LANGUES] = {"Mode en service", "Mode on", "Modus ein", "Modo activado",
                                             "Modalità attiva"};
// The opposite state of mode_marche, worded in parallel so that the two can replace each other in
// one place.
const char* const mode_arret[NB_LANGUES] = {"Mode hors service", "Mode off", "Modus aus", "Modo desactivado",
                                            "Modalità disattivata"};
// A command: it says what will happen, where mode_arret says what is the case. German uses the
// infinitive "Ausschalten" for it.
const char* const mode_couper[NB_LANGUES] = {"Mettre hors service", "Switch off", "Ausschalten", "Desactivar",
                                             "Disattiva"};
// The first placeholder takes the target, the second what was sent. A store name from stat_stock
// fits the first one: "Sent to store 3: ...".
const char* const stat_envoye[NB_LANGUES] = {"Envoyé sur %s : %s", "Sent to %s: %s", "An %s gesendet: %s",
                                             "Enviado a %s: %s", "Inviato a %s: %s"};
// Same order of arguments as stat_envoye, with the reason in second place, so the caller can
// choose between the two templates without reordering.
const char* const stat_echec[NB_LANGUES] = {"Échec de l'envoi sur %s : %s", "Sending to %s failed: %s",
                                            "Senden an %s fehlgeschlagen: %s", "Error al enviar a %s: %s",
                                            "Invio a %s non riuscito: %s"};
// A fragment for the middle of a sentence, hence lower case; German writes the noun with a
// capital. cmp_stock is the version for the start of a line.
const char* const stat_stock[NB_LANGUES] = {"mémoire %d", "store %d", "Speicher %d", "memoria %d", "memoria %d"};
// The first two placeholders say where the entry stands, as in the other saisie_ messages. The
// third follows the text without a blank, so its argument has to bring its own separator, as
// saisie_rien_envoye does.
const char* const saisie_vide[NB_LANGUES] = {"%s %s : rien n'est saisi%s", "%s %s: nothing typed%s",
                                             "%s %s: nichts eingegeben%s", "%s %s: no se ha escrito nada%s",
                                             "%s %s: nessun valore inserito%s"};
// The third argument is the text as typed. It is set in the quotation marks of each language,
// French with blanks inside them.
const char* const saisie_pas_nombre[NB_LANGUES] = {"%s %s : « %s » n'est pas un nombre",
                                                   "%s %s: \"%s\" is not a number", "%s %s: „%s“ ist keine Zahl",
                                                   "%s %s: «%s» no es un número", "%s %s: «%s» non è un numero"};
// English alone accepts just the point by its wording; the other four name the comma and the
// point. This agrees with marque_decimale, where English has "." and the rest ",".
const char* const saisie_marque[NB_LANGUES] = {"%s %s : « %s » : la marque décimale est la virgule ou le point",
                                               "%s %s: \"%s\": the decimal mark is a point",
                                               "%s %s: „%s“: das Dezimalzeichen ist das Komma oder der Punkt",
                                               "%s %s: «%s»: el separador decimal es la coma o el punto",
                                               "%s %s: «%s»: il separatore decimale è la virgola o il punto"};
// For an entry whose number is readable but whose unit does not belong to the field, for example
// "5 Hz" typed for an amplitude.
const char* const saisie_unite[NB_LANGUES] = {
    "%s %s : « %s » n'est pas une unité de ce champ", "%s %s: \"%s\" is not a unit of this field",
    "%s %s: „%s“ ist keine Einheit dieses Feldes", "%s %s: «%s» no es una unidad de este campo",
    "%s %s: «%s» non è un'unità di questo campo"};
// The value comes before the limit in all five languages, which the caller's argument order
// depends on.
const char* const saisie_dessus[NB_LANGUES] = {"%s %s : %s dépasse la limite de %s", "%s %s: %s is above the %s limit",
                                               "%s %s: %s liegt über der Grenze von %s",
                                               "%s %s: %s supera el límite de %s", "%s %s: %s supera il limite di %s"};
// One argument more than saisie_dessus, the model that sets the limit. The article is in the
// template ("of the", "du", "des"), so the model is passed without one.
const char* const saisie_dessus_modele[NB_LANGUES] = {
    "%s %s : %s dépasse la limite de %s du %s", "%s %s: %s is above the %s limit of the %s",
    "%s %s: %s liegt über der Grenze von %s des %s", "%s %s: %s supera el límite de %s del %s",
    "%s %s: %s supera il limite di %s del %s"};
// The lower limit has no version with a model name, unlike the upper one.
const char* const saisie_dessous[NB_LANGUES] = {
    "%s %s : %s est sous la limite de %s", "%s %s: %s is below the %s limit", "%s %s: %s liegt unter der Grenze von %s",
    "%s %s: %s está por debajo del límite de %s", "%s %s: %s è sotto il limite di %s"};
// A clause to be added to another message: it begins with its own separator, in French with a
// blank before the semicolon. It should follow only where it is true that nothing went out.
const char* const saisie_rien_envoye[NB_LANGUES] = {" ; rien n'est envoyé", "; nothing sent", "; nichts gesendet",
                                                    "; no se envía nada", "; non viene inviato nulla"};
// The last part repeats the word of param_appliquer in each language, with the mark on the same
// letter. If the button text changes, this sentence must follow.
const char* const item_sur_appliquer[NB_LANGUES] = {
    "Envoyer les changements des panneaux sur __Appliquer", "Send panel changes on __Apply",
    "Panel-Änderungen erst bei __Übernehmen senden", "Enviar los cambios de los paneles al __Aplicar",
    "Invia le modifiche dei pannelli con __Applica"};
// Sends the pending panel changes when item_sur_appliquer is in use; the counterpart param_revenir
// drops them.
const char* const param_appliquer[NB_LANGUES] = {"__Appliquer", "__Apply", "__Übernehmen", "__Aplicar", "__Applica"};
// Its marked letter differs from that of param_appliquer in each language, for example Z beside Ü
// in German.
const char* const param_revenir[NB_LANGUES] = {"__Rétablir", "__Revert", "__Zurücksetzen", "__Restablecer",
                                               "__Ripristina"};
// For a store known to be empty, where no reading takes place. A store that does answer but
// without a waveform has stock_sans_forme.
const char* const stock_vide[NB_LANGUES] = {"La mémoire %d est vide : rien n'est lu.",
                                            "Store %d is empty: nothing read.", "Speicher %d ist leer: nichts gelesen.",
                                            "La memoria %d está vacía: no se lee nada.",
                                            "La memoria %d è vuota: non viene letto nulla."};
// The reading has been tried here, in contrast to stock_vide, so the text speaks of what the store
// sent.
const char* const stock_sans_forme[NB_LANGUES] = {
    "La mémoire %d n'a renvoyé aucune forme d'onde.", "Store %d sent no waveform.",
    "Speicher %d hat keine Kurvenform gesendet.", "La memoria %d no ha enviado ninguna forma de onda.",
    "La memoria %d non ha inviato alcuna forma d'onda."};
// The comma ends a field for the generator, so a name such as "ramp,slow" would be kept as "ramp".
// The message forbids it instead of letting the name be shortened silently.
const char* const nom_stock_virgule[NB_LANGUES] = {
    "Le nom de la mémoire ne peut contenir ni virgule ni fin de ligne : le générateur le couperait là.",
    "The store name may not hold a comma or a line end: the generator would cut it there.",
    "Der Speichername darf weder Komma noch Zeilenende enthalten: der Generator würde ihn dort abschneiden.",
    "El nombre de la memoria no puede contener comas ni saltos de línea: el generador lo cortaría ahí.",
    "Il nome della memoria non può contenere virgole né fine riga: il generatore lo taglierebbe lì."};
// Ends in a colon and has no placeholder: the path is appended by the caller, so it is never
// parsed as part of a format.
const char* const aide_sans_lecteur[NB_LANGUES] = {
    "Aucun lecteur de PDF n'a pu ouvrir le guide. Il se trouve ici :",
    "No PDF viewer could open the guide. It is here:",
    "Kein PDF-Betrachter konnte die Anleitung öffnen. Sie liegt hier:",
    "Ningún visor de PDF pudo abrir la guía. Se encuentra aquí:",
    "Nessun visualizzatore PDF ha potuto aprire la guida. Si trova qui:"};
// The panel title repeats toolb_envarb.
const char* const pan_envarb[NB_LANGUES] = {"Envoi signal sur générateur", "Signal transmission to generator",
                                            "Signal an Generator", "Envío señal en generador",
                                            "Invio segnale al generatore"};
// Asks for a number; the name has its own field, envarb_nom, with the restriction given in
// nom_stock_virgule.
const char* const envarb_num[NB_LANGUES] = {"N° de mémoire", "Store number", "Speichernummer", "N.º de memoria",
                                            "N. di memoria"};
// Free text apart from comma and line end, see nom_stock_virgule.
const char* const envarb_nom[NB_LANGUES] = {"Nom de la mémoire", "Store name", "Speichername", "Nombre de la memoria",
                                            "Nome della memoria"};
// The unit is fixed in the label, so a plain number here means hertz.
const char* const envarb_freq[NB_LANGUES] = {"Fréquence (Hz)", "Frequency (Hz)", "Frequenz (Hz)", "Frecuencia (Hz)",
                                             "Frequenza (Hz)"};
// The placeholder takes the bare number, since " V" follows it. This is a format, in contrast to
// envarb_ampl, which states no maximum.
const char* const envarb_emf[NB_LANGUES] = {"Amplitude (V) (max. %s V)", "Amplitude (V) (max. %s V)",
                                            "Amplitude (V) (max. %s V)", "Amplitud (V) (máx. %s V)",
                                            "Ampiezza (V) (max. %s V)"};
// English Vpp and German Vss both say peak to peak, "Spitze-Spitze" in German. The other three
// write plain V for the same quantity.
const char* const envarb_ampl[NB_LANGUES] = {"Amplitude (V)", "Amplitude (Vpp)", "Amplitude (Vss)", "Amplitud (V)",
                                             "Ampiezza (V)"};
// Ends in the preposition, so the output follows as a separate text. envarb_stock_seul is the
// alternative that plays nothing.
const char* const envarb_jouer[NB_LANGUES] = {"Envoyer et jouer sur", "Send and play on", "Senden und abspielen auf",
                                              "Enviar y reproducir en", "Invia e riproduci su"};
// Loads the store and leaves the outputs alone, the opposite choice to envarb_jouer.
const char* const envarb_stock_seul[NB_LANGUES] = {"Mémoire seule", "Store only", "Nur Speicher", "Solo memoria",
                                                   "Solo memoria"};
// Offset DC stands unchanged in all five languages, unit included.
const char* const envarb_dc[NB_LANGUES] = {"Offset DC (V)", "Offset DC (V)", "Offset DC (V)", "Offset DC (V)",
                                           "Offset DC (V)"};
// Advice on what to check, not a statement of what failed; err_connec and gen_muet state the
// failure.
const char* const mes_generator[NB_LANGUES] = {
    "Vérifier votre liaison avec le générateur", "Check your link with the generator",
    "Überprüfen Sie Ihre Verbindung mit dem Generator", "Verificar su enlace con el generador",
    "Verificare il collegamento col generatore"};
// Title for reading, worded differently from toolb_lecarb, so a rename has to look at both.
const char* const pan_lecarb[NB_LANGUES] = {"Lecture signal arbitraire", "Arbitrary signal reading",
                                            "Arbiträrsignal lesen", "Lectura de señal arbitraria",
                                            "Lettura segnale arbitrario"};
// Shorter than envarb_num: it says number without saying of what, which the panel title supplies.
const char* const lecarb_num[NB_LANGUES] = {"Numéro", "Number", "Nummer", "Número", "Numero"};
// The single word stands for the link to the instrument; the full title of the dialog is in
// con_titre.
const char* const panelCom[NB_LANGUES] = {"Communication", "Communication", "Kommunikation", "Comunicación",
                                          "Comunicazione"};

// Position 0 is No and 1 is Yes, so a bool can serve directly as the second index.
const char* const cmdOui[NB_LANGUES][2] = {{"Non", "Oui"}, {"No", "Yes"}, {"Nein", "Ja"}, {"No", "Sí"}, {"No", "Sì"}};
// Language first, then operation: 0 replaces the points, 1 adds, 2 subtracts, 3 multiplies. With
// an old point of 100 and a new value of 3 the results are 3, 103, 97 and 300.
const char* const math_action_liste[NB_LANGUES][4] = {
    {"Remplacement", "Addition", "Soustraction", "Multiplication"},
    {"Replacement", "Addition", "Subtraction", "Multiplication"},
    {"Ersetzen", "Addieren", "Subtrahieren", "Multiplizieren"},
    {"Reemplazo", "Adición", "Sustracción", "Multiplicación"},
    {"Sostituzione", "Addizione", "Sottrazione", "Moltiplicazione"},
};
// The link itself is gone. gen_muet is for a generator that is still linked but gives no answer,
// which may pass by itself.
const char* const lien_perdu[NB_LANGUES] = {
    "La liaison avec le générateur est perdue", "The link with the generator is lost",
    "Die Verbindung mit dem Generator ist verloren", "Se ha perdido el enlace con el generador",
    "Il collegamento col generatore è perso"};
// Neutral about consequences, so it fits any failed query. cfg_muet adds what became of the file.
const char* const gen_muet[NB_LANGUES] = {"Le générateur ne répond pas", "The generator does not answer",
                                          "Der Generator antwortet nicht", "El generador no responde",
                                          "Il generatore non risponde"};
// Two facts in one message: the silence and the missing file. Use it only where the save has
// really been dropped.
const char* const cfg_muet[NB_LANGUES] = {"Le générateur ne répond pas : le fichier n'a pas été enregistré",
                                          "The generator does not answer: the file was not saved",
                                          "Der Generator antwortet nicht: die Datei wurde nicht gespeichert",
                                          "El generador no responde: el fichero no se ha guardado",
                                          "Il generatore non risponde: il file non è stato salvato"};

// Settings panels.
const char* const txt_canal[NB_LANGUES] = {"Voie", "Channel", "Kanal", "Canal", "Canale"};
// The French and Italian words can also mean form in general; here it is the waveform's shape, as
// in math_form.
const char* const txt_forme[NB_LANGUES] = {"Forme", "Shape", "Form", "Forma", "Forma"};
// Where a signal comes from, as with an internal or external source; for a copy between channels
// there is cop_de instead.
const char* const txt_source[NB_LANGUES] = {"Source", "Source", "Quelle", "Fuente", "Sorgente"};
// A label alone. The on and off states are in mode_marche and mode_arret.
const char* const txt_mode[NB_LANGUES] = {"Mode", "Mode", "Modus", "Modo", "Modalità"};
// Identical in French, English and German, so a shift by one place among the first three would not
// be seen here; compare another table when checking the order.
const char* const txt_modulation[NB_LANGUES] = {"Modulation", "Modulation", "Modulation", "Modulación", "Modulazione"};
// Names what starts the output. The button that does so by hand is txt_trig_manuel, with a verb
// instead of a noun.
const char* const txt_trigger[NB_LANGUES] = {"Déclenchement", "Trigger", "Trigger", "Disparo", "Trigger"};
// The French text is shortened with a point to stay close to the others in length.
const char* const txt_trig_sortie[NB_LANGUES] = {"Sortie déclench.", "Trigger out", "Trigger-Ausgang", "Salida disparo",
                                                 "Uscita trigger"};
// A command for one trigger by hand; English uses the short "Trig".
const char* const txt_trig_manuel[NB_LANGUES] = {"Déclencher", "Trig", "Auslösen", "Disparar", "Avvia"};
// The range belonging to it begins with param_cfreq, whose upper end is added at run time.
const char* const param_frequence[NB_LANGUES] = {"Fréquence", "Frequency", "Frequenz", "Frecuencia", "Frequenza"};
// Worded as a statement that the output is on, so it suits a box that is ticked when the output is
// active.
const char* const param_sortie[NB_LANGUES] = {"Sortie active", "Output ON", "Ausgang EIN", "Salida activa",
                                              "Uscita attiva"};
// English shortens to "Ampl" without a point, while lect_ampl writes "Ampl." in all five
// languages.
const char* const param_ampl[NB_LANGUES] = {"Amplitude", "Ampl", "Amplitude", "Amplitud", "Ampiezza"};
// The ranges are in param_msgOff1 and param_msgOff2, and they depend on the output range in use.
const char* const param_offset[NB_LANGUES] = {"Offset", "Offset", "Offset", "Offset", "Offset"};
// With param_moyenne this describes a random signal, which has a spread and a mean where a
// periodic one has amplitude and offset.
const char* const param_ecart[NB_LANGUES] = {"Écart type", "Stdev", "Std.-Abw.", "Desv. típ.", "Dev. std."};
// Its limits are tighter than those of the offset: 9.996 V against 9.998 V on the wide range.
const char* const param_moyenne[NB_LANGUES] = {"Moyenne", "Mean", "Mittelwert", "Media", "Media"};
// High time as a share of the period: at 20%, a 1 ms period is high for 0.2 ms.
const char* const param_rapport[NB_LANGUES] = {"Rapp. cycl.", "Duty", "Tastgrad", "Ciclo útil", "Ciclo utile"};
// Share of the rising part in a ramp: 50% gives a symmetrical triangle, the ends of the range a
// sawtooth.
const char* const param_symetrie[NB_LANGUES] = {"Symétrie", "Symmetry", "Symmetrie", "Simetría", "Simmetria"};
// Given in degrees, 90 being a quarter of a period; param_msgPhase holds the range.
const char* const param_phase[NB_LANGUES] = {"Phase", "Phase", "Phase", "Fase", "Fase"};
// German uses "Verzug" here. The range in param_msgDelay is in seconds, although the label names
// no unit.
const char* const param_delai[NB_LANGUES] = {"Retard", "Delay", "Verzug", "Retardo", "Ritardo"};
// German has "Start" here but "Starten" in inter_debut, so the two tables cannot replace each
// other.
const char* const sweep_debut[NB_LANGUES] = {"Début", "Start", "Start", "Inicio", "Inizio"};
// Start and stop are the two end frequencies; which one the sweep leaves from is a separate
// setting, sweep_direction.
const char* const sweep_fin[NB_LANGUES] = {"Fin", "Stop", "Stopp", "Fin", "Fine"};
// The label fixes seconds, unlike most labels of the settings panels, which leave the unit out.
const char* const sweep_temps[NB_LANGUES] = {"Durée (s)", "Time (s)", "Zeit (s)", "Tiempo (s)", "Tempo (s)"};
// Label for the choice in sweep_lois; it says Sweep and not what kind of choice it is.
const char* const sweep_loi[NB_LANGUES] = {"Balayage", "Sweep", "Wobbelung", "Barrido", "Scansione"};
// Whether the frequency rises or falls; the end frequencies keep their places.
const char* const sweep_direction[NB_LANGUES] = {"Sens", "Direction", "Richtung", "Dirección", "Direzione"};
// 0 is linear, 1 is logarithmic. Going from 10 Hz to 1000 Hz, a linear sweep is at 505 Hz halfway
// through its time, a logarithmic one at 100 Hz.
const char* const sweep_lois[NB_LANGUES][2] = {
    {"Linéaire", "Log"}, {"Linear", "Log"}, {"Linear", "Log"}, {"Lineal", "Log"}, {"Lineare", "Log"}};
// The time from one burst to the next, not the period of the wave inside it.
const char* const burst_periode[NB_LANGUES] = {"Période", "Period", "Periode", "Período", "Periodo"};
// How many periods one burst holds; burst_msgburst gives 1 to 50000.
const char* const burst_cycles[NB_LANGUES] = {"Cycles", "Cycles", "Zyklen", "Ciclos", "Cicli"};
// The degree sign is in the label, and burst_msgphase repeats it in the range.
const char* const burst_phase[NB_LANGUES] = {"Phase de départ (°)", "Start phase (°)", "Startphase (°)",
                                             "Fase inicial (°)", "Fase iniziale (°)"};
// Belongs to the gated kind of burst, where it matters which level of the gate lets the signal
// through.
const char* const burst_polarite[NB_LANGUES] = {"Polarité", "Polarity", "Polarität", "Polaridad", "Polarità"};
// 0 plays a counted number of cycles for each trigger, 1 plays as long as the gate is active. The
// count in burst_cycles has a meaning for the first kind only.
const char* const burst_modes[NB_LANGUES][2] = {
    {"N cycles", "Porte"}, {"N-Cycle", "Gated"}, {"N Zyklen", "Tor"}, {"N ciclos", "Puerta"}, {"N cicli", "A porta"}};
// Indexed by language, then modulation (1 AM, 2 DSB, 3 keying, 4 FM, 5 keying with a hop
// frequency, 6 PM), then field. Field 0 is a depth in percent or degrees, field 1 the modulating
// or keying rate, field 2 a second frequency. AM fills fields 0 and 1, FM fills 1 and 2. Both
// orders have to match the code that stores the settings.
const char* const mod_etiquettes[NB_LANGUES][7][3] = {
    {{"", "", ""},
     {"Profondeur AM (%)", "Fréquence AM", ""},
     {"", "Fréquence DSB", ""},
     {"", "Fréq. de manipulation", ""},
     {"", "Fréquence FM", "Excursion FM"},
     {"", "Fréq. de manipulation", "Fréquence de saut"},
     {"Déviation de phase (°)", "Fréquence PM", ""}},
    {{"", "", ""},
     {"AM Depth (%)", "AM Frequency", ""},
     {"", "DSB Frequency", ""},
     {"", "Key Frequency", ""},
     {"", "FM Frequency", "FM Deviation"},
     {"", "Key Frequency", "Hop Frequency"},
     {"Phase Deviation (°)", "PM Frequency", ""}},
    {{"", "", ""},
     {"AM-Tiefe (%)", "AM-Frequenz", ""},
     {"", "DSB-Frequenz", ""},
     {"", "Tastfrequenz", ""},
     {"", "FM-Frequenz", "FM-Hub"},
     {"", "Tastfrequenz", "Sprungfrequenz"},
     {"Phasenhub (°)", "PM-Frequenz", ""}},
    {{"", "", ""},
     {"Profundidad AM (%)", "Frecuencia AM", ""},
     {"", "Frecuencia DSB", ""},
     {"", "Frec. de conmutación", ""},
     {"", "Frecuencia FM", "Desviación FM"},
     {"", "Frec. de conmutación", "Frecuencia de salto"},
     {"Desviación de fase (°)", "Frecuencia PM", ""}},
    {{"", "", ""},
     {"Profondità AM (%)", "Frequenza AM", ""},
     {"", "Frequenza DSB", ""},
     {"", "Freq. di commutazione", ""},
     {"", "Frequenza FM", "Deviazione FM"},
     {"", "Freq. di commutazione", "Frequenza di salto"},
     {"Deviazione di fase (°)", "Frequenza PM", ""}},
};
// The row position is the number of the shape: 0 sine, 7 zero level, 16 noise, 17 to 20 the
// exponentials. A shape added in the middle would shift the meaning of all later ones, and a row
// left short would end in a null pointer. The constant e^4.7 is about 110 and is written with a
// decimal comma outside English.
const char* const math_formes[NB_LANGUES][21] = {
    {"Sinus",
     "Triangle",
     "Carré",
     "Demi-impulsion positive",
     "Demi-impulsion négative",
     "Rampe montante",
     "Rampe descendante",
     "Niveau zéro",
     "Niveau positif",
     "Niveau négatif",
     "Onde à trois niveaux",
     "Sinc centré",
     "Sinc depuis son sommet",
     "Sinus redressé",
     "Sinus demi-onde",
     "Doubles arches",
     "Bruit",
     "Exponentielle depuis e^4,7",
     "Exponentielle négative depuis e^4,7",
     "Exponentielle négative vers e^4,7",
     "Exponentielle vers e^4,7"},
    {"Sine",
     "Triangle",
     "Square",
     "Positive half pulse",
     "Negative half pulse",
     "Rising ramp",
     "Falling ramp",
     "Zero level",
     "Positive level",
     "Negative level",
     "Three-level wave",
     "Centred sinc",
     "Sinc from its peak",
     "Rectified sine",
     "Half-wave sine",
     "Double arches",
     "Noise",
     "Exponential from e^4.7",
     "Negative exponential from e^4.7",
     "Negative exponential toward e^4.7",
     "Exponential toward e^4.7"},
    {"Sinus",
     "Dreieck",
     "Rechteck",
     "Positiver Halbimpuls",
     "Negativer Halbimpuls",
     "Steigende Rampe",
     "Fallende Rampe",
     "Nullpegel",
     "Positiver Pegel",
     "Negativer Pegel",
     "Dreistufige Welle",
     "Zentrierter Sinc",
     "Sinc ab dem Scheitel",
     "Gleichgerichteter Sinus",
     "Halbwellen-Sinus",
     "Doppelbögen",
     "Rauschen",
     "Exponentiell ab e^4,7",
     "Negativ exponentiell ab e^4,7",
     "Negativ exponentiell bis e^4,7",
     "Exponentiell bis e^4,7"},
    {"Seno",
     "Triángulo",
     "Cuadrada",
     "Semiimpulso positivo",
     "Semiimpulso negativo",
     "Rampa ascendente",
     "Rampa descendente",
     "Nivel cero",
     "Nivel positivo",
     "Nivel negativo",
     "Onda de tres niveles",
     "Sinc centrado",
     "Sinc desde su pico",
     "Seno rectificado",
     "Seno de media onda",
     "Arcos dobles",
     "Ruido",
     "Exponencial desde e^4,7",
     "Exponencial negativa desde e^4,7",
     "Exponencial negativa hacia e^4,7",
     "Exponencial hacia e^4,7"},
    {"Seno",
     "Triangolo",
     "Quadra",
     "Semi-impulso positivo",
     "Semi-impulso negativo",
     "Rampa crescente",
     "Rampa decrescente",
     "Livello zero",
     "Livello positivo",
     "Livello negativo",
     "Onda a tre livelli",
     "Sinc centrato",
     "Sinc dal picco",
     "Seno raddrizzato",
     "Seno a semionda",
     "Archi doppi",
     "Rumore",
     "Esponenziale da e^4,7",
     "Esponenziale negativo da e^4,7",
     "Esponenziale negativo verso e^4,7",
     "Esponenziale verso e^4,7"},
};

// Used when no step can be named; hist_annuler_etape is the version that names it. Both mark the
// same letter in each language, so the key does not change as the text does.
const char* const hist_annuler[NB_LANGUES] = {"__Annuler", "__Undo", "__Rückgängig", "Des__hacer", "__Annulla"};
// The argument is one of the etape_ texts, giving "Undo Smooth" in English. The other languages
// put a colon before it, which spares any grammatical agreement.
const char* const hist_annuler_etape[NB_LANGUES] = {"__Annuler : %s", "__Undo %s", "__Rückgängig: %s", "Des__hacer: %s",
                                                    "__Annulla: %s"};
// The marked letter avoids the one of hist_annuler: German W beside R, Italian T beside A.
const char* const hist_retablir[NB_LANGUES] = {"Réta__blir", "R__edo", "__Wiederholen", "__Rehacer", "Ripe__ti"};
// Same scheme as the undo text, with the letter of hist_retablir kept.
const char* const hist_retablir_etape[NB_LANGUES] = {"Réta__blir : %s", "R__edo %s", "__Wiederholen: %s",
                                                     "__Rehacer: %s", "Ripe__ti: %s"};
// The etape_ texts name a step in the history. They carry no mark, because they are inserted into
// a menu text that already has one.
const char* const etape_dessin[NB_LANGUES] = {"Dessin", "Drawing", "Zeichnung", "Dibujo", "Disegno"};
// One short noun, so that it reads well after "Undo"; the longer toolbar wording is in
// toolb_segment.
const char* const etape_segment[NB_LANGUES] = {"Segment", "Segment", "Segment", "Segmento", "Segmento"};
// Says model, as the panel does, where the menu entry says Math.
const char* const etape_math[NB_LANGUES] = {"Modèle", "Model", "Modell", "Modelo", "Modello"};
// French shortens to one word and Spanish uses "Tabla", where the panel title has "Cuadro".
const char* const etape_tableau[NB_LANGUES] = {"Tableau", "Point table", "Punkttabelle", "Tabla de puntos",
                                               "Tabella dei punti"};
// In English this is the same word as the command, so it reads "Undo Open"; French and Italian use
// a noun.
const char* const etape_ouvrir[NB_LANGUES] = {"Ouverture", "Open", "Öffnen", "Abrir", "Apertura"};
// A trace comes from elsewhere, which sets this step apart from etape_import and from
// etape_ouvrir.
const char* const etape_trace[NB_LANGUES] = {"Import de trace", "Trace import", "Kurvenimport", "Importación de traza",
                                             "Importazione traccia"};
// For a waveform fetched from a generator store. Undoing it brings back the previous points and
// leaves the store as it is.
const char* const etape_lecture[NB_LANGUES] = {"Lecture de mémoire", "Store read", "Speicher lesen",
                                               "Lectura de memoria", "Lettura memoria"};
// Title for the question in perte_question or perte_question_nom.
const char* const perte_titre[NB_LANGUES] = {"Modifications non enregistrées", "Unsaved changes",
                                             "Ungespeicherte Änderungen", "Cambios sin guardar",
                                             "Modifiche non salvate"};
// For a single waveform without a name in the question. Where several documents may be open,
// perte_question_nom says which one is meant.
const char* const perte_question[NB_LANGUES] = {
    "Le signal a été modifié. Enregistrer les modifications ?", "The waveform has been changed. Save the changes?",
    "Die Kurve wurde geändert. Änderungen speichern?", "La señal ha sido modificada. ¿Guardar los cambios?",
    "Il segnale è stato modificato. Salvare le modifiche?"};
// The order is save, discard, cancel in every language, and the position tells the caller which
// was pressed; a changed order could discard work the user wanted to keep. Italian marks C and N
// in the last two, so its three letters differ as in the other rows.
const char* const perte_boutons[NB_LANGUES][3] = {{"__Enregistrer", "__Ne pas enregistrer", "__Annuler"},
                                                  {"__Save", "__Discard", "__Cancel"},
                                                  {"__Speichern", "__Verwerfen", "__Abbrechen"},
                                                  {"__Guardar", "__Descartar", "__Cancelar"},
                                                  {"__Salva", "Sc__arta", "A__nnulla"}};
// N is the marked letter in all five languages, which no other file command takes.
const char* const item_nouveau[NB_LANGUES] = {"__Nouveau", "__New", "__Neu", "__Nuevo", "__Nuovo"};
// German marks S here, which is why "Speic__hern..." gives way to H.
const char* const item_fermer[NB_LANGUES] = {"__Fermer", "__Close", "__Schließen", "__Cerrar", "__Chiudi"};
// German marks C because N belongs to "__Neu"; the Italian U avoids the S of "E__sporta...".
const char* const item_doc_suivant[NB_LANGUES] = {"Document __suivant", "Next __document", "Nä__chstes Dokument",
                                                  "Documento __siguiente", "Documento s__uccessivo"};
// The counterpart of item_doc_suivant; Spanish marks T, as A is the letter of "__Abrir...".
const char* const item_doc_precedent[NB_LANGUES] = {"Document __précédent", "__Previous document",
                                                    "__Vorheriges Dokument", "Documento an__terior",
                                                    "Documento __precedente"};
// The number keeps several unsaved documents apart. impr_sans_nom is the same title without a
// number, for the printed page.
const char* const doc_sans_titre[NB_LANGUES] = {"Sans titre %d", "Untitled %d", "Unbenannt %d", "Sin título %d",
                                                "Senza titolo %d"};
// The document name stands inside the quotation marks of each language and is the only argument.
// Apart from the name the question is the one in perte_question.
const char* const perte_question_nom[NB_LANGUES] = {
    "« %s » a été modifié. Enregistrer les modifications ?", "“%s” has been changed. Save the changes?",
    "„%s“ wurde geändert. Änderungen speichern?", "«%s» ha sido modificado. ¿Guardar los cambios?",
    "«%s» è stato modificato. Salvare le modifiche?"};
// French marks V inside "avant" since Z goes to the opposite command, which begins with the same
// word.
const char* const item_zoom_avant[NB_LANGUES] = {"Zoom a__vant", "Zoom __in", "Ver__größern", "Am__pliar",
                                                 "In__grandisci"};
// The three zoom commands mark different letters in each language: G, K and A in German, for
// example.
const char* const item_zoom_arriere[NB_LANGUES] = {"__Zoom arrière", "__Zoom out", "Ver__kleinern", "Red__ucir",
                                                   "Rid__uci"};
// Brings back the whole waveform; item_auto_y fits just the vertical direction.
const char* const item_zoom_tout[NB_LANGUES] = {"Vue __entière", "Fi__t", "G__anz zeigen", "__Ver todo",
                                                "__Vedi tutto"};

// ---- Connection dialog and the link shown on the toolbar
const char* const lien_simule[NB_LANGUES] = {"simulé", "simulated", "simuliert", "simulado", "simulato"};
// The title of the connection dialog; panelCom holds the one-word form.
const char* const con_titre[NB_LANGUES] = {"Communication avec le générateur", "Communication with generator",
                                           "Verbindung zum Generator", "Comunicación con el generador",
                                           "Comunicazione con il generatore"};
// Heading for the list of generators that were detected, in contrast to con_recentes, which holds
// addresses typed before.
const char* const con_trouves[NB_LANGUES] = {"Générateurs trouvés", "Generators found", "Gefundene Generatoren",
                                             "Generadores encontrados", "Generatori trovati"};
// Limited to USB by its wording: a generator on the network has to be given by address, see
// con_adresse.
const char* const con_auto[NB_LANGUES] = {"Recherche automatique sur USB", "Automatic search on USB",
                                          "Automatische Suche über USB", "Búsqueda automática por USB",
                                          "Ricerca automatica su USB"};
// A template and not a word to be appended, since "simulated" comes before the model in English
// and German but after it in the other three languages.
const char* const con_simule[NB_LANGUES] = {"%s simulé", "Simulated %s", "Simulierter %s", "%s simulado",
                                            "%s simulato"};
// Lists three accepted forms: a host alone, a host with a port, and a VISA resource string.
// con_adresse_invalide names the same three, so a new form has to be added to both.
const char* const con_adresse[NB_LANGUES] = {
    "Adresse (hôte, hôte:port ou ressource VISA)", "Address (host, host:port or VISA resource)",
    "Adresse (Host, Host:Port oder VISA-Ressource)", "Dirección (host, host:puerto o recurso VISA)",
    "Indirizzo (host, host:porta o risorsa VISA)"};
// Entries of the kind described in con_adresse.
const char* const con_recentes[NB_LANGUES] = {"Adresses récentes", "Recent addresses", "Zuletzt verwendete Adressen",
                                              "Direcciones recientes", "Indirizzi recenti"};
// Takes C in French, English, Spanish and Italian and V in German.
const char* const con_connecter[NB_LANGUES] = {"__Connecter", "__Connect", "__Verbinden", "__Conectar", "__Connetti"};
// Marks the first letter as con_connecter does, and the two letters differ in each language.
const char* const con_deconnecter[NB_LANGUES] = {"__Déconnecter", "__Disconnect", "__Trennen", "__Desconectar",
                                                 "__Disconnetti"};
// Repeats the search for con_trouves. French has no word for "again", the other four do.
const char* const con_chercher[NB_LANGUES] = {"__Rechercher", "__Search again", "__Erneut suchen", "__Buscar de nuevo",
                                              "__Cerca di nuovo"};
// Differs from item_fermer in English, Spanish and Italian, where the second letter is marked: C
// is already the letter of con_connecter in the same languages.
const char* const con_fermer[NB_LANGUES] = {"__Fermer", "C__lose", "__Schließen", "C__errar", "C__hiudi"};
// Takes no argument, unlike con_etat_oui, so the two cannot go through the same formatting call
// without care.
const char* const con_etat_non[NB_LANGUES] = {"Non connecté", "Not connected", "Nicht verbunden", "No conectado",
                                              "Non connesso"};
// The argument says which generator, after a colon that French sets off with a blank.
const char* const con_etat_oui[NB_LANGUES] = {"Connecté : %s", "Connected: %s", "Verbunden: %s", "Conectado: %s",
                                              "Connesso: %s"};
// Reports a form that is not recognised, before any attempt to connect; a well-formed address that
// leads nowhere is a case for err_connec.
const char* const con_adresse_invalide[NB_LANGUES] = {
    "Adresse non reconnue : indiquez un hôte, hôte:port ou une ressource VISA.",
    "Address not recognised: give a host, host:port or a VISA resource.",
    "Adresse nicht erkannt: bitte Host, Host:Port oder eine VISA-Ressource angeben.",
    "Dirección no reconocida: indique un host, host:puerto o un recurso VISA.",
    "Indirizzo non riconosciuto: indicare un host, host:porta o una risorsa VISA."};
// ---- Printing and the first-use mends
// Printed page of the waveform.
const char* const impr_axe_x[NB_LANGUES] = {"Numéro de point", "Point number", "Punktnummer", "Número de punto",
                                            "Numero di punto"};
// The vertical axis of the printed page. On screen, axe_tension names the axis when volts are
// chosen.
const char* const impr_axe_y[NB_LANGUES] = {"Valeur", "Value", "Wert", "Valor", "Valore"};
// Matches doc_sans_titre without the number.
const char* const impr_sans_nom[NB_LANGUES] = {"Sans titre", "Untitled", "Unbenannt", "Sin título", "Senza titolo"};
// The date comes first and the time second in each language. Both arrive as finished text, so
// their format is decided by the caller.
const char* const impr_date[NB_LANGUES] = {"Imprimé le %s à %s", "Printed on %s at %s", "Gedruckt am %s um %s",
                                           "Impreso el %s a las %s", "Stampato il %s alle %s"};
// Argument is the generator's name or model; German and English happen to be the same text.
const char* const impr_generateur[NB_LANGUES] = {"Générateur : %s", "Generator: %s", "Generator: %s", "Generador: %s",
                                                 "Generatore: %s"};
// Read panel: an empty store.
const char* const lect_stock_vide[NB_LANGUES] = {"(vide)", "(empty)", "(leer)", "(vacía)", "(vuota)"};
// ---- Selection, edits on it, clipboard, measuring cursors (Edit menu, bottom strip)
const char* const item_couper[NB_LANGUES] = {"Cou__per", "__Cut", "Aussc__hneiden", "Cor__tar", "Tag__lia"};
// The letters avoid those of the neighbours: English takes Y since C belongs to Cut, Spanish A
// since C belongs to "__Cuadro".
const char* const item_copier[NB_LANGUES] = {"__Copier", "Cop__y", "Ko__pieren", "Copi__ar", "__Copia"};
// French marks O, since C is used by "__Copier" and P by "Cou__per".
const char* const item_coller[NB_LANGUES] = {"C__oller", "__Paste", "E__infügen", "Pe__gar", "I__ncolla"};
// A plain delete. item_supprimer_plage is the one whose wording also closes the gap.
const char* const item_supprimer[NB_LANGUES] = {"S__upprimer", "De__lete", "__Löschen", "E__liminar", "Eli__mina"};
// The letter sits in the second word in English and Spanish, because S is already the letter of
// Segment.
const char* const item_tout_selectionner[NB_LANGUES] = {"Tout sé__lectionner", "Select __all", "All__es auswählen",
                                                        "Seleccionar t__odo", "Sele__ziona tutto"};
// The opposite of item_tout_selectionner. English avoids the D that a "Deselect" would suggest, as
// D marks the spectrum command.
const char* const item_deselectionner[NB_LANGUES] = {"Dé__sélectionner", "Select n__one", "Auswahl au__fheben",
                                                     "__Deseleccionar", "D__eseleziona"};
// No trailing dots, while commands that ask for a value have them.
const char* const item_transformer[NB_LANGUES] = {"Tra__nsformer", "Tra__nsform", "__Umformen", "Tra__nsformar",
                                                  "Tras__forma"};
// This and the next five transformations mark six different letters in each language, N being the
// one for this entry in all of them.
const char* const item_normaliser[NB_LANGUES] = {"__Normaliser", "__Normalise", "__Normalisieren", "__Normalizar",
                                                 "__Normalizza"};
// The DC part is the mean of the points: 10, 20 and 30 have a mean of 20 and become -10, 0 and 10
// without it.
const char* const item_moyenne[NB_LANGUES] = {"Retirer la composante __continue", "Remove __DC",
                                              "__Gleichanteil entfernen", "Quitar la componente __continua",
                                              "Rimuovi la componente __continua"};
const char* const item_echelle[NB_LANGUES] = {"Mettre à l'__échelle...", "__Scale...", "__Skalieren...", "__Escalar...",
                                              "__Scala..."};
// Moves in time, by a count of points; sel_decalage explains the sign.
const char* const item_decaler[NB_LANGUES] = {"__Décaler...", "S__hift...", "__Verschieben...", "__Desplazar...",
                                              "__Trasla..."};
// Prompted by sel_largeur, the width of a running average: the wider it is, the more detail is
// lost.
const char* const item_lisser[NB_LANGUES] = {"__Lisser...", "S__mooth...", "G__lätten...", "S__uavizar...",
                                             "S__mussa..."};
// Asks for an amplitude with sel_amplitude. The result is random, so doing it twice does not give
// the same points.
const char* const item_bruit[NB_LANGUES] = {"Ajouter du __bruit...", "Add n__oise...", "__Rauschen hinzufügen...",
                                            "Añadir __ruido...", "Aggiungi __rumore..."};
// Turns the cursors A and B on, after which a click no longer just reads a point; mesure_aide and
// graphe_gestes describe this.
const char* const item_mesure[NB_LANGUES] = {"Cu__rseurs de mesure", "Measurin__g cursors", "Mess__cursor",
                                             "Cursor__es de medida", "Cu__rsori di misura"};
// Step name for item_couper. German uses the same verb in both, without the mark.
const char* const etape_couper[NB_LANGUES] = {"Couper", "Cut", "Ausschneiden", "Cortar", "Taglia"};
// Means pasting over points by its plain wording; inserting the clipboard has its own step,
// etape_inserer_presse.
const char* const etape_coller[NB_LANGUES] = {"Coller", "Paste", "Einfügen", "Pegar", "Incolla"};
// Distinct from etape_supprimer_plage, so that the history shows which kind of delete will be
// undone.
const char* const etape_supprimer[NB_LANGUES] = {"Suppression", "Delete", "Löschen", "Eliminar", "Eliminazione"};
// Nouns in French, Spanish and Italian, verbs in English and German, as each reads best after the
// undo text.
const char* const etape_normaliser[NB_LANGUES] = {"Normalisation", "Normalise", "Normalisieren", "Normalización",
                                                  "Normalizzazione"};
// French and Spanish leave out the word component that the menu has, to keep the history entry
// short.
const char* const etape_moyenne[NB_LANGUES] = {"Retrait du continu", "Remove DC", "Gleichanteil entfernen",
                                               "Quitar la continua", "Rimozione della continua"};
// A change of size by a factor. etape_ajuste_sortie is the scaling that picks the factor from the
// output limits.
const char* const etape_echelle[NB_LANGUES] = {"Mise à l'échelle", "Scale", "Skalieren", "Escalado", "Scala"};
// A shift in time, not the voltage offset, although French uses the same word for both.
const char* const etape_decaler[NB_LANGUES] = {"Décalage", "Shift", "Verschieben", "Desplazamiento", "Traslazione"};
// Smoothing over a selection; the smoothing of the loop's ends is etape_joint.
const char* const etape_lisser[NB_LANGUES] = {"Lissage", "Smooth", "Glätten", "Suavizado", "Smussatura"};
// A step of its own, because undo is the only way back: random values cannot be subtracted again
// by repeating the command.
const char* const etape_bruit[NB_LANGUES] = {"Ajout de bruit", "Add noise", "Rauschen hinzufügen", "Añadir ruido",
                                             "Aggiunta di rumore"};
// The prompts keep their colon in the text, since French sets a blank before it and the others do
// not.
const char* const sel_facteur[NB_LANGUES] = {"Facteur :", "Factor:", "Faktor:", "Factor:", "Fattore:"};
// Sign convention for the user: +10 moves the shape ten points later, -10 ten points earlier.
const char* const sel_decalage[NB_LANGUES] = {
    "Décalage en points (positif : vers la droite) :", "Shift in points (positive: to the right):",
    "Verschiebung in Punkten (positiv: nach rechts):", "Desplazamiento en puntos (positivo: a la derecha):",
    "Traslazione in punti (positiva: verso destra):"};
// The width of the averaging window in points: 1 averages each point with nothing else and leaves
// the waveform unchanged.
const char* const sel_largeur[NB_LANGUES] = {
    "Largeur de la moyenne (points) :", "Average width (points):", "Breite des Mittelwerts (Punkte):",
    "Ancho de la media (puntos):", "Larghezza della media (punti):"};
// The figure is a half-width: 50 means noise between -50 and +50 codes, 100 codes from end to end.
const char* const sel_amplitude[NB_LANGUES] = {
    "Amplitude du bruit (±, en codes) :", "Noise amplitude (±, in codes):", "Rauschamplitude (±, in Codes):",
    "Amplitud del ruido (±, en códigos):", "Ampiezza del rumore (±, in codici):"};
// The line number and the offending text come first, then the assurance that nothing was pasted.
// Pasting is thus all or nothing, and the whole clipboard has to be checked before a point
// changes.
const char* const sel_ligne_fausse[NB_LANGUES] = {"Ligne %d : « %s » n'est pas un nombre. Rien n'a été collé.",
                                                  "Line %d: \"%s\" is not a number. Nothing was pasted.",
                                                  "Zeile %d: „%s“ ist keine Zahl. Es wurde nichts eingefügt.",
                                                  "Línea %d: «%s» no es un número. No se ha pegado nada.",
                                                  "Riga %d: «%s» non è un numero. Non è stato incollato nulla."};
// For a clipboard without numbers to use; a number that cannot be read is reported with its line
// by sel_ligne_fausse.
const char* const sel_presse_vide[NB_LANGUES] = {
    "Le presse-papiers ne contient aucune valeur.", "The clipboard holds no values.",
    "Die Zwischenablage enthält keine Werte.", "El portapapeles no contiene valores.",
    "Gli appunti non contengono valori."};
const char* const sel_bandeau[NB_LANGUES] = {"Sélection : %d..%d (%d)", "Selection: %d..%d (%d)",
                                             "Auswahl: %d..%d (%d)", "Selección: %d..%d (%d)",
                                             "Selezione: %d..%d (%d)"};
// The blanks between the two hints act as a separator and have to survive formatting. German names
// the key Strg, the others Ctrl.
const char* const mesure_aide[NB_LANGUES] = {"Clic : A    Ctrl+clic : B", "Click: A    Ctrl+click: B",
                                             "Klick: A    Strg+Klick: B", "Clic: A    Ctrl+clic: B",
                                             "Clic: A    Ctrl+clic: B"};
// Changes the sign of the values and leaves their order in time. The code range is not
// symmetrical: turning -8192 round gives 8192, one more than the highest code.
const char* const item_negatif[NB_LANGUES] = {
    "__Inverser les valeurs (haut ↔ bas)", "In__vert values (upside down)", "__Vorzeichen umkehren (oben ↔ unten)",
    "__Invertir los valores (arriba ↔ abajo)", "__Inverti i valori (alto ↔ basso)"};
// Equals item_negatif without the mark in each language, brackets included.
const char* const toolb_negatif[NB_LANGUES] = {
    "Inverser les valeurs (haut ↔ bas)", "Invert values (upside down)", "Vorzeichen umkehren (oben ↔ unten)",
    "Invertir los valores (arriba ↔ abajo)", "Inverti i valori (alto ↔ basso)"};
// Shorter than the menu text: the explanation in brackets is left out.
const char* const etape_negatif[NB_LANGUES] = {"Inversion des valeurs", "Invert values", "Vorzeichen umkehren",
                                               "Inversión de valores", "Inversione dei valori"};
// Order in time, not sign: 1, 2, 3 becomes 3, 2, 1. The bracket is needed because German and
// Italian use the same verb here as for the values in item_negatif.
const char* const item_retourner[NB_LANGUES] = {
    "__Renverser dans le temps (dernier point en premier)", "__Reverse in time (last point first)",
    "__Zeitlich umkehren (letzter Punkt zuerst)", "Invertir en el __tiempo (último punto primero)",
    "__Inverti nel tempo (ultimo punto per primo)"};
// Keeps the mention of time, without which it would read like etape_negatif in most of the
// languages.
const char* const etape_retourner[NB_LANGUES] = {"Renversement dans le temps", "Reverse in time", "Zeitliche Umkehr",
                                                 "Inversión en el tiempo", "Inversione nel tempo"};
// Four integers in a fixed order: values pasted, column taken, columns present, header lines
// skipped. Since all are %d, a swapped pair would compile and print wrong figures without a
// warning.
const char* const sel_colle_colonne[NB_LANGUES] = {
    "Collé : %d valeurs de la colonne %d sur %d, %d ligne(s) d'en-tête sautée(s)",
    "Pasted: %d values from column %d of %d, %d header line(s) skipped",
    "Eingefügt: %d Werte aus Spalte %d von %d, %d Kopfzeile(n) übersprungen",
    "Pegado: %d valores de la columna %d de %d, %d línea(s) de encabezado omitida(s)",
    "Incollato: %d valori dalla colonna %d di %d, %d riga/e di intestazione saltata/e"};
// ---------------------------------------------------------------- spans, fades, windows
const char* const item_inserer[NB_LANGUES] = {"Ins__érer des points...", "Inse__rt points...", "Punkte einf__ügen...",
                                              "Insertar puntos...", "Inserisci punti..."};
// Pushes the following points along, unlike item_coller. German alone has a marked letter here.
const char* const item_inserer_presse[NB_LANGUES] = {"Insérer le presse-papiers", "Insert clipboard",
                                                     "Zwischenablage einschie__ben", "Insertar el portapapeles",
                                                     "Inserisci gli appunti"};
// The later points move up to fill the hole, and sel_supprime says what is put at the end to keep
// the length.
const char* const item_supprimer_plage[NB_LANGUES] = {"Supprimer et rapproc__her", "Delete and close t__he gap",
                                                      "L__öschen und zusammenrücken", "Eliminar y __juntar",
                                                      "Elimina e chiudi il vuoto"};
// Step for a number of new points with one value, asked for by sel_nb_points and sel_valeur.
const char* const etape_inserer[NB_LANGUES] = {"Insertion de points", "Insert points", "Punkte einfügen",
                                               "Inserción de puntos", "Inserimento di punti"};
// Kept apart from etape_coller, since here the points after the insertion move.
const char* const etape_inserer_presse[NB_LANGUES] = {"Insertion du presse-papiers", "Insert clipboard",
                                                      "Zwischenablage einschieben", "Inserción del portapapeles",
                                                      "Inserimento degli appunti"};
// The same words as the menu entry in English and German, nouns in French and Italian.
const char* const etape_supprimer_plage[NB_LANGUES] = {"Suppression et rapprochement", "Delete and close the gap",
                                                       "Löschen und zusammenrücken", "Eliminar y juntar",
                                                       "Eliminazione e chiusura del vuoto"};
// First of two prompts: how many points. The points pushed out at the end are reported afterwards
// by sel_insere.
const char* const sel_nb_points[NB_LANGUES] = {
    "Nombre de points à insérer :", "Number of points to insert:", "Anzahl der einzufügenden Punkte:",
    "Número de puntos a insertar:", "Numero di punti da inserire:"};
// The value is in codes, so it lies within -8192 to 8191, even when the view shows volts.
const char* const sel_valeur[NB_LANGUES] = {
    "Valeur des points (code) :", "Value of the points (code):", "Wert der Punkte (Code):",
    "Valor de los puntos (código):", "Valore dei punti (codice):"};
// Shown when the command has no span to work on. The gesture is the one listed in graphe_gestes,
// so both texts must change if the gesture does.
const char* const sel_sans_plage[NB_LANGUES] = {"Sélectionnez d'abord les points à supprimer (Maj+glisser).",
                                                "Select the points to delete first (Shift+drag).",
                                                "Zuerst die zu löschenden Punkte auswählen (Umschalt+Ziehen).",
                                                "Seleccione primero los puntos a eliminar (Mayús+arrastrar).",
                                                "Selezionare prima i punti da eliminare (Maiusc+trascina)."};
// Arguments are the count inserted, the point, and the count lost. The waveform keeps its length:
// inserting 10 points at point 5 pushes as many off the end.
const char* const sel_insere[NB_LANGUES] = {
    "%d point(s) inséré(s) au point %d ; les %d derniers points sont perdus.",
    "%d point(s) inserted at point %d; the last %d points are lost.",
    "%d Punkt(e) bei Punkt %d eingefügt; die letzten %d Punkte fallen weg.",
    "%d punto(s) insertado(s) en el punto %d; se pierden los %d últimos puntos.",
    "%d punto/i inserito/i al punto %d; gli ultimi %d punti sono persi."};
// The last value is passed as text, so that it can be in codes or in volts with a unit. Deleting
// 10 points ends in 10 copies of this value.
const char* const sel_supprime[NB_LANGUES] = {
    "%d point(s) supprimé(s) ; la fin est complétée avec la dernière valeur (%s).",
    "%d point(s) deleted; the end is padded with the last value (%s).",
    "%d Punkt(e) gelöscht; das Ende wird mit dem letzten Wert (%s) aufgefüllt.",
    "%d punto(s) eliminado(s); el final se rellena con el último valor (%s).",
    "%d punto/i eliminato/i; la fine è riempita con l'ultimo valore (%s)."};
// The level rises from nothing at the start of the span; item_fondu_sortie is the mirror image at
// the end.
const char* const item_fondu_entree[NB_LANGUES] = {"Fondu en __entrée", "Fade __in", "__Einblenden",
                                                   "__Fundido de entrada", "Dissolvenza in __entrata"};
const char* const item_fondu_sortie[NB_LANGUES] = {"Fondu en __sortie", "Fade o__ut", "A__usblenden",
                                                   "Fundido de __salida", "Dissolvenza in __uscita"};
// The menu text without its mark in all five languages.
const char* const etape_fondu_entree[NB_LANGUES] = {"Fondu en entrée", "Fade in", "Einblenden", "Fundido de entrada",
                                                    "Dissolvenza in entrata"};
// The menu text of the fade-out without its mark.
const char* const etape_fondu_sortie[NB_LANGUES] = {"Fondu en sortie", "Fade out", "Ausblenden", "Fundido de salida",
                                                    "Dissolvenza in uscita"};
// Here the window comes first and the language second, against the usual order. With the indices
// swapped, Italian (4) would read past the last of the four rows. The dots appear only on Tukey,
// the window that needs a further value.
const char* const item_fenetres[4][NB_LANGUES] = {
    {"Fenêtre de __Hann", "Window: H__ann", "Fenster: __Hann", "Ventana de __Hann", "Finestra di __Hann"},
    {"Fenêtre de Ha__mming", "Window: Hammin__g", "Fenster: Ha__mming", "Ventana de Ha__mming",
     "Finestra di Hammin__g"},
    {"Fenêtre de Bl__ackman", "Window: __Blackman", "Fenster: __Blackman", "Ventana de __Blackman",
     "Finestra di __Blackman"},
    {"Fenêtre de __Tukey...", "Window: __Tukey...", "Fenster: __Tukey...", "Ventana de Tu__key...",
     "Finestra di Tu__key..."}};
// Same index order as item_fenetres and the same sequence of windows, so one pair of indices
// serves both tables.
const char* const etape_fenetres[4][NB_LANGUES] = {
    {"Fenêtre de Hann", "Hann window", "Hann-Fenster", "Ventana de Hann", "Finestra di Hann"},
    {"Fenêtre de Hamming", "Hamming window", "Hamming-Fenster", "Ventana de Hamming", "Finestra di Hamming"},
    {"Fenêtre de Blackman", "Blackman window", "Blackman-Fenster", "Ventana de Blackman", "Finestra di Blackman"},
    {"Fenêtre de Tukey", "Tukey window", "Tukey-Fenster", "Ventana de Tukey", "Finestra di Tukey"}};
// The share of the span that is tapered: 0 leaves all points as they are, 1 is the Hann window,
// and 0.5 keeps the middle half flat.
const char* const sel_tukey[NB_LANGUES] = {
    "Part effilée (0 : plate, 1 : Hann) :", "Tapered fraction (0: flat, 1: Hann):",
    "Abgeschrägter Anteil (0: flach, 1: Hann):", "Fracción atenuada (0: plana, 1: Hann):",
    "Frazione rastremata (0: piatta, 1: Hann):"};
// ---- What would not play as drawn (clipping), Fit to output, View menu, a point dragged
const char* const ecretage_bandeau[NB_LANGUES] = {"Écrêtage : %d points (%d hors des codes, %d au-delà de ±%s V)",
                                                  "Clipping: %d points (%d past the codes, %d past ±%s V)",
                                                  "Begrenzung: %d Punkte (%d außerhalb der Codes, %d über ±%s V)",
                                                  "Recorte: %d puntos (%d fuera de los códigos, %d más allá de ±%s V)",
                                                  "Tosatura: %d punti (%d fuori dai codici, %d oltre ±%s V)"};
// The limit and then the channel it comes from. Naming the channel matters because the limits
// differ between outputs.
const char* const ecretage_canal[NB_LANGUES] = {
    "Limites de sortie : ±%s V, celles de %s (la voie choisie pour l'envoi en mémoire)",
    "Output limits: ±%s V, those of %s (the channel chosen for the store send)",
    "Ausgangsgrenzen: ±%s V, die von %s (der für das Senden in den Speicher gewählte Kanal)",
    "Límites de salida: ±%s V, los de %s (el canal elegido para el envío a la memoria)",
    "Limiti di uscita: ±%s V, quelli di %s (il canale scelto per l'invio in memoria)"};
// Takes just the limit: the channel is written into the text as CH1, the fallback while no
// generator is open.
const char* const ecretage_sans_generateur[NB_LANGUES] = {
    "Limites de sortie : ±%s V, celles de CH1 (aucun générateur ouvert)",
    "Output limits: ±%s V, those of CH1 (no generator open)",
    "Ausgangsgrenzen: ±%s V, die von CH1 (kein Generator geöffnet)",
    "Límites de salida: ±%s V, los de CH1 (ningún generador abierto)",
    "Limiti di uscita: ±%s V, quelli di CH1 (nessun generatore aperto)"};
// Scales the waveform so that it fits the limits. It cannot succeed when the offset alone is too
// large, see ajuste_impossible.
const char* const item_ajuste_sortie[NB_LANGUES] = {"A__juster à la sortie", "__Fit to output", "An __Ausgang anpassen",
                                                    "A__justar a la salida", "A__datta all'uscita"};
// Same words as the menu in English and German; a noun in the other three.
const char* const etape_ajuste_sortie[NB_LANGUES] = {"Ajustement à la sortie", "Fit to output", "An Ausgang anpassen",
                                                     "Ajuste a la salida", "Adattamento all'uscita"};
// Scaling shrinks the swing around the offset and never moves the offset itself. With 11 V of
// offset and limits of ±10 V even a flat waveform stays outside, so the only cure is the one the
// text gives. Arguments are the offset, then the limit.
const char* const ajuste_impossible[NB_LANGUES] = {
    "Le décalage seul (%s V) dépasse les limites de la sortie (±%s V) : aucune mise à l'échelle n'y ramène le signal. "
    "Réduisez le décalage.",
    "The offset alone (%s V) is beyond the output's limits (±%s V): no scaling brings the waveform in. Lower the "
    "offset.",
    "Der Offset allein (%s V) liegt außerhalb der Ausgangsgrenzen (±%s V): keine Skalierung bringt die Kurve hinein. "
    "Verringern Sie den Offset.",
    "El offset por sí solo (%s V) supera los límites de la salida (±%s V): ningún escalado devuelve la señal a ellos. "
    "Reduzca el offset.",
    "L'offset da solo (%s V) supera i limiti dell'uscita (±%s V): nessuna scalatura riporta il segnale al loro "
    "interno. Ridurre l'offset."};
// A matter of the view: it changes what is shown and not the points, in contrast to
// item_ajuste_sortie.
const char* const item_auto_y[NB_LANGUES] = {"Ajuster __verticalement", "Fit __vertically", "__Vertikal anpassen",
                                             "Ajustar __verticalmente", "Adatta __verticalmente"};
// One point moved by dragging is one step, so a drag should be recorded when it ends and not at
// each mouse movement.
const char* const etape_point[NB_LANGUES] = {"Déplacement d'un point", "Move a point", "Punkt verschieben",
                                             "Mover un punto", "Spostamento di un punto"};
// The dots announce a choice of reference, for which cmp_titre is the heading.
const char* const item_comparer[NB_LANGUES] = {"__Comparer avec...", "__Compare with...", "Ver__gleichen mit...",
                                               "__Comparar con...", "__Confronta con..."};
// The menu text without its verb form's mark and dots.
const char* const cmp_titre[NB_LANGUES] = {"Comparer avec", "Compare with", "Vergleichen mit", "Comparar con",
                                           "Confronta con"};
// Explains a toggle: choosing the reference that is already ticked ends the comparison, while
// another one replaces it. Code that handles the choice has to compare it with the current
// reference first.
const char* const cmp_consigne[NB_LANGUES] = {
    "Référence tracée en pâle sous la forme d'onde (choisir la référence cochée arrête la comparaison) :",
    "Reference drawn faint under the waveform (choosing the ticked one stops comparing):",
    "Referenz, blass unter der Kurve gezeichnet (die angehakte noch einmal wählen beendet den Vergleich):",
    "Referencia trazada tenue bajo la forma de onda (elegir la marcada termina la comparación):",
    "Riferimento tracciato tenue sotto la forma d'onda (scegliere quello spuntato termina il confronto):"};
// Sort of reference before the name, so a document and a file of the same name remain
// distinguishable in one list.
const char* const cmp_document[NB_LANGUES] = {"Document : %s", "Document: %s", "Dokument: %s", "Documento: %s",
                                              "Documento: %s"};
// Italian and English both say File; the two entries are two places apart and belong to different
// languages.
const char* const cmp_fichier[NB_LANGUES] = {"Fichier : %s", "File: %s", "Datei: %s", "Fichero: %s", "File: %s"};
// Not a reference but a way to choose one, as the dots show; it therefore takes no name, unlike
// cmp_fichier.
const char* const cmp_autre_fichier[NB_LANGUES] = {"Fichier de forme d'onde...", "Waveform file...", "Kurvendatei...",
                                                   "Fichero de forma de onda...", "File di forma d'onda..."};
// Used when the store's name is not available; cmp_stock_nom adds it after a colon.
const char* const cmp_stock[NB_LANGUES] = {"Mémoire %d du générateur", "Generator store %d", "Generatorspeicher %d",
                                           "Memoria %d del generador", "Memoria %d del generatore"};
// The number and then the name. A store may be named like a document, which the leading words keep
// apart.
const char* const cmp_stock_nom[NB_LANGUES] = {"Mémoire %d du générateur : %s", "Generator store %d: %s",
                                               "Generatorspeicher %d: %s", "Memoria %d del generador: %s",
                                               "Memoria %d del generatore: %s"};
// The action that starts the comparison with the chosen reference.
const char* const cmp_comparer[NB_LANGUES] = {"__Comparer", "__Compare", "__Vergleichen", "__Comparar", "__Confronta"};
// Ends the comparison, as choosing the ticked reference does. German marks B in the second word,
// since V is the letter of "__Vergleichen".
const char* const cmp_arreter[NB_LANGUES] = {"__Arrêter la comparaison", "__Stop comparing", "Vergleich __beenden",
                                             "__Terminar la comparación", "__Termina il confronto"};
// The second placeholder touches the number, so its argument must begin with its own separator,
// such as ": ramp". Lower case, because it goes inside cmp_avec or cmp_ferme.
const char* const cmp_nom_stock[NB_LANGUES] = {"mémoire %d%s", "store %d%s", "Speicher %d%s", "memoria %d%s",
                                               "memoria %d%s"};
// The argument names the reference, a document, a file or a store as worded by cmp_nom_stock.
const char* const cmp_avec[NB_LANGUES] = {"Comparé à %s", "Compared with %s", "Verglichen mit %s", "Comparado con %s",
                                          "Confrontato con %s"};
// A doubled percent sign prints one. The last placeholder follows without a blank and can take an
// addition such as the value in volts with its own separator.
const char* const cmp_max[NB_LANGUES] = {"Écart max. : %s codes (%s %%)%s", "Max. difference: %s codes (%s %%)%s",
                                         "Max. Abweichung: %s Codes (%s %%)%s", "Diferencia máx.: %s códigos (%s %%)%s",
                                         "Differenza max.: %s codici (%s %%)%s"};
// The root mean square weighs all points, where cmp_max shows the worst single one: one point off
// by 100 in 10000 gives a maximum of 100 and an RMS of 1.
const char* const cmp_rms[NB_LANGUES] = {"Écart efficace : %s codes%s", "RMS difference: %s codes%s",
                                         "Effektive Abweichung: %s Codes%s", "Diferencia eficaz: %s códigos%s",
                                         "Differenza efficace: %s codici%s"};
// The sign convention: positive where the waveform lies above the reference. Full scale is 8191
// minus -8192, so 16383, and a difference of 164 codes is 1%.
const char* const cmp_bulle[NB_LANGUES] = {
    "Forme d'onde moins référence. Écart le plus grand à %s ; pourcentage de la pleine échelle des codes "
    "(16383).",
    "Waveform minus reference. Largest difference at %s; percentage of the codes' full scale (16383).",
    "Kurve minus Referenz. Größte Abweichung bei %s; Prozent des vollen Codebereichs (16383).",
    "Forma de onda menos referencia. Mayor diferencia en %s; porcentaje de la escala completa de los "
    "códigos (16383).",
    "Forma d'onda meno riferimento. Differenza massima a %s; percentuale del fondo scala dei codici (16383)."};
// Tells why the comparison ended without the user asking: the reference no longer exists. The
// argument is the name shown before.
const char* const cmp_ferme[NB_LANGUES] = {
    "Comparaison arrêtée : %s a été fermé.", "Comparison stopped: %s was closed.",
    "Vergleich beendet: %s wurde geschlossen.", "Comparación terminada: %s se ha cerrado.",
    "Confronto terminato: %s è stato chiuso."};
// ---------------------------------------------------------------- formula editor, spectrum, loop seam
const char* const item_formule[NB_LANGUES] = {"__Formule...", "__Formula...", "F__ormel...", "F__órmula...",
                                              "F__ormula..."};
// One command for both subjects, which share the panel pan_spectre: a step at the seam of a loop
// shows up as added harmonics in the spectrum.
const char* const item_spectre[NB_LANGUES] = {"Spectre et __jonction...", "Spectrum an__d loop seam...",
                                              "Spektrum und __Nahtstelle...", "Espectro __y unión del bucle...",
                                              "S__pettro e giunzione..."};
// The undo step etape_formule has the same entries but is a table of its own.
const char* const pan_formule[NB_LANGUES] = {"Formule", "Formula", "Formel", "Fórmula", "Formula"};
// The variable names belong to the formula language and stay the same in every language; just the
// words around them are translated.
const char* const formule_expr[NB_LANGUES] = {"Formule en t, n, ts et f", "Formula of t, n, ts and f",
                                              "Formel in t, n, ts und f", "Fórmula en t, n, ts y f",
                                              "Formula in t, n, ts e f"};
// Formulas can be offered again in any language, as neither variables nor functions are
// translated.
const char* const formule_recentes[NB_LANGUES] = {"Formules récentes", "Recent formulas", "Letzte Formeln",
                                                  "Fórmulas recientes", "Formule recenti"};
// Names and operators must match what the parser accepts, so a function added there has to be
// added in all five texts. The variable t is relative to the span (0.5 at its middle), n counts
// points, ts is in seconds. The wave functions take a phase in turns, so square(3*t) has three
// periods, while sin takes radians.
const char* const formule_aide[NB_LANGUES] = {
    "t : de 0 à 1 sur l'intervalle, n : numéro du point, ts : secondes depuis le premier point de l'intervalle, "
    "f : fréquence de lecture (Hz). sin cos tan exp log sqrt abs min max sign rint, a ? b : c, pi, e ; square "
    "triangle sawtooth d'une phase en tours (période 1). Résultat en codes, ou en volts à l'amplitude et l'offset "
    "de lecture.",
    "t: 0 to 1 across the span, n: point number, ts: seconds from the span's first point, f: playback frequency "
    "(Hz). sin cos tan exp log sqrt abs min max sign rint, a ? b : c, pi, e; square triangle sawtooth of a phase in "
    "turns (period 1). Result in codes, or in volts at the playback amplitude and offset.",
    "t: 0 bis 1 über den Bereich, n: Punktnummer, ts: Sekunden ab dem ersten Punkt des Bereichs, f: "
    "Wiedergabefrequenz (Hz). sin cos tan exp log sqrt abs min max sign rint, a ? b : c, pi, e; square triangle "
    "sawtooth einer Phase in Umdrehungen (Periode 1). Ergebnis in Codes oder in Volt bei Wiedergabeamplitude und "
    "-offset.",
    "t: de 0 a 1 en el intervalo, n: número de punto, ts: segundos desde el primer punto del intervalo, f: "
    "frecuencia de reproducción (Hz). sin cos tan exp log sqrt abs min max sign rint, a ? b : c, pi, e; square "
    "triangle sawtooth de una fase en vueltas (periodo 1). Resultado en códigos, o en voltios con la amplitud y el "
    "offset de reproducción.",
    "t: da 0 a 1 sull'intervallo, n: numero del punto, ts: secondi dal primo punto dell'intervallo, f: frequenza "
    "di riproduzione (Hz). sin cos tan exp log sqrt abs min max sign rint, a ? b : c, pi, e; square triangle "
    "sawtooth di una fase in giri (periodo 1). Risultato in codici, o in volt con ampiezza e offset di "
    "riproduzione."};
// Takes two doubles and shows no decimals, which suits codes. As no decimal mark is printed, the
// result is the same in every language; the version for volts is formule_valeurs_volts.
const char* const formule_valeurs[NB_LANGUES] = {"Valeurs de %.0f à %.0f", "Values from %.0f to %.0f",
                                                 "Werte von %.0f bis %.0f", "Valores de %.0f a %.0f",
                                                 "Valori da %.0f a %.0f"};
// Kept next to the messages of the same panel, though it serves the history like the other etape_
// texts.
const char* const etape_formule[NB_LANGUES] = {"Formule", "Formula", "Formel", "Fórmula", "Formula"};
// No placeholders, since an empty formula has no character to point to.
const char* const formule_err_vide[NB_LANGUES] = {"Formule vide", "Empty formula", "Leere Formel", "Fórmula vacía",
                                                  "Formula vuota"};
// Numbered placeholders let one argument order, position then text, serve sentences that name the
// text first. Numbered and plain placeholders must not be mixed in one format.
const char* const formule_err_inattendu[NB_LANGUES] = {
    "« %2$s » inattendu au caractère %1$d", "Unexpected \"%2$s\" at character %1$d",
    "Unerwartetes „%2$s“ bei Zeichen %1$d", "«%2$s» inesperado en el carácter %1$d",
    "«%2$s» inatteso al carattere %1$d"};
// For a name that is neither variable nor function. It takes the same two arguments as
// formule_err_inattendu, which makes the two interchangeable for the caller.
const char* const formule_err_inconnu[NB_LANGUES] = {
    "Nom inconnu « %2$s » au caractère %1$d", "Unknown name \"%2$s\" at character %1$d",
    "Unbekannter Name „%2$s“ bei Zeichen %1$d", "Nombre desconocido «%2$s» en el carácter %1$d",
    "Nome sconosciuto «%2$s» al carattere %1$d"};
// Uses the first argument alone. A further argument after it is ignored by printf, so the shared
// pair of position and text can still be passed.
const char* const formule_err_parenthese[NB_LANGUES] = {
    "Parenthèse manquante ou en trop au caractère %1$d", "Parenthesis missing or in excess at character %1$d",
    "Klammer fehlt oder zu viel bei Zeichen %1$d", "Falta o sobra un paréntesis en el carácter %1$d",
    "Parentesi mancante o in eccesso al carattere %1$d"};
// Here the text is the name of the function, for example min called with a single value.
const char* const formule_err_arguments[NB_LANGUES] = {
    "Mauvais nombre d'arguments pour « %2$s » au caractère %1$d",
    "Wrong number of arguments to \"%2$s\" at character %1$d",
    "Falsche Anzahl von Argumenten für „%2$s“ bei Zeichen %1$d",
    "Número de argumentos incorrecto para «%2$s» en el carácter %1$d",
    "Numero di argomenti errato per «%2$s» al carattere %1$d"};
// The position is the end of the text, as with "2*", where an operand is still expected.
const char* const formule_err_fin[NB_LANGUES] = {
    "La formule s'arrête trop tôt (caractère %1$d)", "The formula ends too early (character %1$d)",
    "Die Formel endet zu früh (Zeichen %1$d)", "La fórmula termina demasiado pronto (carácter %1$d)",
    "La formula finisce troppo presto (carattere %1$d)"};
// For a question mark without its colon or the reverse. The choice needs three parts, as in "t <
// 0.5 ? 1 : 0".
const char* const formule_err_conditionnel[NB_LANGUES] = {
    "« ? » et « : » ne vont pas par paires au caractère %1$d", "\"?\" and \":\" do not pair at character %1$d",
    "„?“ und „:“ passen nicht zusammen bei Zeichen %1$d", "«?» y «:» no se corresponden en el carácter %1$d",
    "«?» e «:» non si corrispondono al carattere %1$d"};
// The general case, for what none of the more exact messages covers; it should be the last one
// tried.
const char* const formule_err_syntaxe[NB_LANGUES] = {
    "Erreur de syntaxe au caractère %1$d", "Syntax error at character %1$d", "Syntaxfehler bei Zeichen %1$d",
    "Error de sintaxis en el carácter %1$d", "Errore di sintassi al carattere %1$d"};
// Comes from the evaluation and not from the parser: 1/t is a correct formula but has no value at
// t = 0. The number is a point, not a character position, and the placeholder is a plain %d.
const char* const formule_err_nonfini[NB_LANGUES] = {
    "Valeur infinie ou indéfinie au point %d", "Infinite or undefined value at point %d",
    "Unendlicher oder undefinierter Wert bei Punkt %d", "Valor infinito o indefinido en el punto %d",
    "Valore infinito o indefinito al punto %d"};
// Title for both halves of the panel opened by item_spectre.
const char* const pan_spectre[NB_LANGUES] = {"Spectre et jonction de la boucle", "Spectrum and loop seam",
                                             "Spektrum und Nahtstelle der Schleife", "Espectro y unión del bucle",
                                             "Spettro e giunzione del ciclo"};
// Label for the choice in spectre_unites.
const char* const spectre_axe[NB_LANGUES] = {"Axe horizontal", "Horizontal axis", "Horizontale Achse", "Eje horizontal",
                                             "Asse orizzontale"};
// 0 is the harmonic number, 1 the frequency in hertz. They differ by a factor: in a loop played at
// 1000 Hz, harmonic 5 lies at 5000 Hz.
const char* const spectre_unites[NB_LANGUES][2] = {{"Rang d'harmonique", "Fréquence (Hz)"},
                                                   {"Harmonic number", "Frequency (Hz)"},
                                                   {"Harmonische Ordnung", "Frequenz (Hz)"},
                                                   {"Número de armónico", "Frecuencia (Hz)"},
                                                   {"Numero di armonica", "Frequenza (Hz)"}};
// Limits the axis by harmonic number whichever unit is shown.
const char* const spectre_etendue[NB_LANGUES] = {"Jusqu'à l'harmonique", "Up to harmonic", "Bis zur Harmonischen",
                                                 "Hasta el armónico", "Fino all'armonica"};
// The frequency is passed without its unit, as " Hz" follows in the text. It comes from the
// store-send panel, so changing it there moves the whole axis.
const char* const spectre_freq[NB_LANGUES] = {
    "Boucle jouée à %s Hz (panneau d'envoi en mémoire), en dB de la pleine échelle",
    "Loop played at %s Hz (store-send panel), in dB of full scale",
    "Schleife mit %s Hz abgespielt (Speicher-Sendefenster), in dB der Vollaussteuerung",
    "Bucle reproducido a %s Hz (panel de envío a memoria), en dB de fondo de escala",
    "Ciclo riprodotto a %s Hz (pannello di invio in memoria), in dB del fondo scala"};
// Fixes the reference of the scale: a sine that just fills the codes is 0 dB, and one of half that
// amplitude, about 4096, is -6 dB.
const char* const spectre_db[NB_LANGUES] = {"En dB de la pleine échelle : une sinusoïde d'amplitude 8191 à 0 dB",
                                            "In dB of full scale: a sine of amplitude 8191 at 0 dB",
                                            "In dB der Vollaussteuerung: ein Sinus mit Amplitude 8191 bei 0 dB",
                                            "En dB de fondo de escala: una senoide de amplitud 8191 a 0 dB",
                                            "In dB del fondo scala: una sinusoide di ampiezza 8191 a 0 dB"};
// The plus flag prints the sign in either case, so the direction is visible: from a last point of
// 100 to a first point of -20 the text shows -120. The doubled percent sign prints one.
const char* const joint_saut[NB_LANGUES] = {
    "Saut du dernier au premier point : %+d codes (%s %% de la pleine échelle)",
    "Step from the last to the first point: %+d codes (%s %% of full scale)",
    "Sprung vom letzten zum ersten Punkt: %+d Codes (%s %% der Vollaussteuerung)",
    "Salto del último al primer punto: %+d códigos (%s %% del fondo de escala)",
    "Salto dall'ultimo al primo punto: %+d codici (%s %% del fondo scala)"};
// A plain label and not a format: its percent sign is single, and "% o" or "% p" would be taken as
// a conversion by printf.
const char* const joint_seuil[NB_LANGUES] = {
    "Alerte au-delà de (% pleine échelle)", "Warn above (% of full scale)", "Warnung über (% Vollaussteuerung)",
    "Avisar por encima de (% fondo de escala)", "Avvisa oltre (% fondo scala)"};
// For a step in value larger than the threshold in joint_seuil. A break in slope has its own
// warning, joint_alerte_pente.
const char* const joint_alerte[NB_LANGUES] = {
    "Attention : la boucle saute à la jonction", "Warning: the loop jumps at the seam",
    "Achtung: die Schleife springt an der Nahtstelle", "Atención: el bucle salta en la unión",
    "Attenzione: il ciclo salta alla giunzione"};
// Says no more than that the threshold is kept. The seam may still have a small step.
const char* const joint_correct[NB_LANGUES] = {"Jonction sous le seuil", "Seam within the threshold",
                                               "Nahtstelle unter der Schwelle", "Unión por debajo del umbral",
                                               "Giunzione sotto la soglia"};
// How many points near the seam may be changed: a higher number gives a gentler transition but
// alters more of the waveform.
const char* const joint_points[NB_LANGUES] = {"Points lissés", "Points to smooth", "Zu glättende Punkte",
                                              "Puntos a suavizar", "Punti da smussare"};
// German marks G, because S would suit "Naht" no better than any other word; the other four mark
// the verb's first letter.
const char* const joint_lisser[NB_LANGUES] = {"__Lisser la jonction", "__Smooth seam", "Naht __glätten",
                                              "__Suavizar la unión", "__Smussa la giunzione"};
// A separate step from etape_lisser, because only the points around the seam change.
const char* const etape_joint[NB_LANGUES] = {"Lissage de la jonction", "Seam smoothing", "Nahtglättung",
                                             "Suavizado de la unión", "Smussatura della giunzione"};
// Two doubles with sign and two decimals. Unlike the %s texts, these are formatted by printf, so
// the decimal mark follows the C locale and not marque_decimale.
const char* const joint_pente[NB_LANGUES] = {"Pente avant / après la jonction : %+.2f / %+.2f codes par point",
                                             "Slope before / after the seam: %+.2f / %+.2f codes per point",
                                             "Steigung vor / nach der Nahtstelle: %+.2f / %+.2f Codes pro Punkt",
                                             "Pendiente antes / después de la unión: %+.2f / %+.2f códigos por punto",
                                             "Pendenza prima / dopo la giunzione: %+.2f / %+.2f codici per punto"};
// A loop can close without a step and still have a kink: a slope of +2 before and -2 after the
// seam meets at the same value but changes direction at once.
const char* const joint_alerte_pente[NB_LANGUES] = {
    "Attention : la pente se brise à la jonction", "Warning: the slope breaks at the seam",
    "Achtung: die Steigung knickt an der Nahtstelle", "Atención: la pendiente se quiebra en la unión",
    "Attenzione: la pendenza si spezza alla giunzione"};
// Label for the two ways of drawing in spectre_affichages.
const char* const spectre_affichage[NB_LANGUES] = {"Affichage", "Display", "Darstellung", "Vista", "Vista"};
// 0 joins the values with a line, 1 draws one bar for each harmonic. Bars suit a loop, which has
// energy at whole harmonics and none in between.
const char* const spectre_affichages[NB_LANGUES][2] = {
    {"Ligne", "Raies"}, {"Line", "Stems"}, {"Linie", "Balken"}, {"Línea", "Barras"}, {"Linea", "Barre"}};
// Harmonic number, frequency with its unit, level. The fundamental need not be harmonic 1: a loop
// that holds four periods of a sine has it at harmonic 4.
const char* const spectre_fondamentale[NB_LANGUES] = {
    "Fondamentale : harmonique %d (%s), %s dB de la pleine échelle",
    "Fundamental: harmonic %d (%s), %s dB of full scale", "Grundwelle: Harmonische %d (%s), %s dB der Vollaussteuerung",
    "Fundamental: armónico %d (%s), %s dB de fondo de escala", "Fondamentale: armonica %d (%s), %s dB del fondo scala"};
// A constant waveform has nothing but DC. The figures in spectre_mesures refer to the fundamental,
// so without one there is nothing to compare with.
const char* const spectre_sans_fondamentale[NB_LANGUES] = {
    "Pas de fondamentale : toutes les raies hors continu sont nulles", "No fundamental: every line but DC is zero",
    "Keine Grundwelle: alle Linien außer Gleichanteil sind null",
    "Sin fundamental: todas las líneas salvo la continua son nulas",
    "Nessuna fondamentale: tutte le righe tranne la continua sono nulle"};
// Six arguments, the third an integer and the others text: distortion in two forms with the number
// of harmonics counted, then noise distance, spurious-free range and crest factor. The crest
// factor is peak over RMS, 1.414 for a sine.
const char* const spectre_mesures[NB_LANGUES] = {"DHT %s (%s, %d harmoniques) · SNR %s · SFDR %s · Facteur de crête %s",
                                                 "THD %s (%s, %d harmonics) · SNR %s · SFDR %s · Crest factor %s",
                                                 "THD %s (%s, %d Harmonische) · SNR %s · SFDR %s · Scheitelfaktor %s",
                                                 "THD %s (%s, %d armónicos) · SNR %s · SFDR %s · Factor de cresta %s",
                                                 "THD %s (%s, %d armoniche) · SNR %s · SFDR %s · Fattore di cresta %s"};
// Placed by a plain click, see spectre_placer.
const char* const spectre_marqueur1[NB_LANGUES] = {"Marqueur 1", "Marker 1", "Marker 1", "Marcador 1", "Marcatore 1"};
// Placed by Ctrl and click; English and German share the word.
const char* const spectre_marqueur2[NB_LANGUES] = {"Marqueur 2", "Marker 2", "Marker 2", "Marcador 2", "Marcatore 2"};
// Frequency and level of marker 1, the same of marker 2, then the two differences. Six texts in a
// row, so a wrong order would not be caught by the compiler.
const char* const spectre_ecart[NB_LANGUES] = {
    "1 : %s, %s · 2 : %s, %s · Δf = %s, ΔdB = %s", "1: %s, %s · 2: %s, %s · Δf = %s, ΔdB = %s",
    "1: %s, %s · 2: %s, %s · Δf = %s, ΔdB = %s", "1: %s, %s · 2: %s, %s · Δf = %s, ΔdB = %s",
    "1: %s, %s · 2: %s, %s · Δf = %s, ΔdB = %s"};
// The same pair of gestures places A and B in the waveform, see mesure_aide.
const char* const spectre_placer[NB_LANGUES] = {
    "Un clic sur le spectre place le marqueur 1, Ctrl+clic le marqueur 2",
    "Click the spectrum to place marker 1, Ctrl+click for marker 2",
    "Klick ins Spektrum setzt Marker 1, Strg+Klick Marker 2",
    "Un clic en el espectro coloca el marcador 1, Ctrl+clic el marcador 2",
    "Un clic sullo spettro posiziona il marcatore 1, Ctrl+clic il marcatore 2"};
// Ends in the preposition, and the choice from unites_codes_volts completes the sentence.
const char* const formule_resultat[NB_LANGUES] = {"Résultat en", "Result in", "Ergebnis in", "Resultado en",
                                                  "Risultato in"};
// Governs the fields math_amp and math_offset together; there is no separate unit for each.
const char* const math_unite[NB_LANGUES] = {"Amplitude et offset en", "Amplitude and offset in",
                                            "Amplitude und Offset in", "Amplitud y offset en", "Ampiezza e offset in"};
// 0 is codes, 1 is volts. The words complete math_unite and formule_resultat, so German uses
// "Volt", which stays unchanged after "in".
const char* const unites_codes_volts[NB_LANGUES][2] = {
    {"codes", "volts"}, {"codes", "volts"}, {"Codes", "Volt"}, {"códigos", "voltios"}, {"codici", "volt"}};
// The numbered arguments are frequency, amplitude and offset, each with its unit. In contrast to
// formule_aide this text shows the values in force, so it has to be built anew when the playback
// settings change.
const char* const formule_bulle[NB_LANGUES] = {
    "t : de 0 à 1 sur l'intervalle\nn : numéro du point\nts : secondes depuis le premier point de l'intervalle\n"
    "f : fréquence de lecture (%1$s)\nEn volts : amplitude %2$s, offset %3$s (panneau d'envoi en mémoire)",
    "t: 0 to 1 across the span\nn: point number\nts: seconds from the span's first point\n"
    "f: playback frequency (%1$s)\nIn volts: amplitude %2$s, offset %3$s (store-send panel)",
    "t: 0 bis 1 über den Bereich\nn: Punktnummer\nts: Sekunden ab dem ersten Punkt des Bereichs\n"
    "f: Wiedergabefrequenz (%1$s)\nIn Volt: Amplitude %2$s, Offset %3$s (Speicher-Sendefenster)",
    "t: de 0 a 1 en el intervalo\nn: número de punto\nts: segundos desde el primer punto del intervalo\n"
    "f: frecuencia de reproducción (%1$s)\nEn voltios: amplitud %2$s, offset %3$s (panel de envío a memoria)",
    "t: da 0 a 1 sull'intervallo\nn: numero del punto\nts: secondi dal primo punto dell'intervallo\n"
    "f: frequenza di riproduzione (%1$s)\nIn volt: ampiezza %2$s, offset %3$s (pannello di invio in memoria)"};
// Takes finished texts, because volts need decimals, a unit and the decimal mark of the language;
// codes use the plain numbers of formule_valeurs.
const char* const formule_valeurs_volts[NB_LANGUES] = {
    "Valeurs de %s à %s", "Values from %s to %s", "Werte von %s bis %s", "Valores de %s a %s", "Valori da %s a %s"};
// The amplitude sets how many volts a code stands for, and turning volts into codes divides by it.
// With an amplitude of 0 every code gives the same voltage, so there is no answer.
const char* const volts_sans_amplitude[NB_LANGUES] = {
    "Amplitude de lecture nulle : pas de conversion des volts en codes",
    "The playback amplitude is 0: volts cannot be turned into codes",
    "Wiedergabeamplitude 0: Volt lassen sich nicht in Codes umrechnen",
    "Amplitud de reproducción nula: los voltios no se pueden convertir en códigos",
    "Ampiezza di riproduzione nulla: i volt non si possono convertire in codici"};
// Clipping keeps a value at the nearest end: 9000 becomes 8191 and -9000 becomes -8192.
// formule_ecretes is the version with a count.
const char* const math_ecretes[NB_LANGUES] = {
    "Des valeurs au-delà de -8192..8191 sont écrêtées", "Values beyond -8192..8191 are clipped",
    "Werte jenseits von -8192..8191 werden begrenzt", "Los valores fuera de -8192..8191 se recortan",
    "I valori oltre -8192..8191 vengono limitati"};
// LAN links and verified transfers.
const char* const item_verifie[NB_LANGUES] = {"__Vérifier les envois en mémoire", "__Verify transfers to stores",
                                              "Speicherübertragungen __prüfen", "__Verificar los envíos a memoria",
                                              "__Verifica gli invii in memoria"};
// After the store number come the figures held in StoreMismatch: count, first, sent and read, in
// that order. The member first is counted from 0 there. All five are integers, so the compiler
// would not notice a swap.
const char* const verif_ecart[NB_LANGUES] = {
    "La vérification de la mémoire %d a échoué.\nPoints différents : %d\nPremier : point %d (envoyé %d, relu %d)",
    "Verification of store %d failed.\nPoints that differ: %d\nFirst: point %d (sent %d, read back %d)",
    "Die Prüfung von Speicher %d ist fehlgeschlagen.\nAbweichende Punkte: %d\nErster: Punkt %d (gesendet %d, "
    "zurückgelesen %d)",
    "La verificación de la memoria %d ha fallado.\nPuntos distintos: %d\nPrimero: punto %d (enviado %d, releído %d)",
    "La verifica della memoria %d non è riuscita.\nPunti diversi: %d\nPrimo: punto %d (inviato %d, riletto %d)"};
// ---- Import and export of CSV, sound and .npy files
const char* const item_importer[NB_LANGUES] = {"I__mporter...", "__Import...", "__Importieren...", "I__mportar...",
                                               "I__mporta..."};
// French, German and Spanish mark X and Italian S, because E already belongs to another file
// command in French and Italian.
const char* const item_exporter[NB_LANGUES] = {"E__xporter...", "__Export...", "E__xportieren...", "E__xportar...",
                                               "E__sporta..."};
// The same word in French, English and German. The step covers files of any kind read through the
// import panel.
const char* const etape_import[NB_LANGUES] = {"Import", "Import", "Import", "Importación", "Importazione"};
// Speaks of a waveform and not of a file kind, as the source can be text, sound, NumPy, MATLAB or
// an oscilloscope file.
const char* const pan_import[NB_LANGUES] = {"Importer un signal", "Import a waveform", "Kurve importieren",
                                            "Importar una señal", "Importa un segnale"};
// For WAV alone, where a sample rate has to be asked for, see exp_frequence. The general title is
// exp_titre.
const char* const pan_export[NB_LANGUES] = {"Exporter en WAV", "Export as WAV", "Als WAV exportieren",
                                            "Exportar como WAV", "Esporta come WAV"};
// For tables of numbers. For a sound file the same choice is called a channel, see imp_canal.
const char* const imp_colonne[NB_LANGUES] = {"Colonne", "Column", "Spalte", "Columna", "Colonna"};
// Same entries as txt_canal, but about channels inside a file and not outputs of the generator.
const char* const imp_canal[NB_LANGUES] = {"Voie", "Channel", "Kanal", "Canal", "Canale"};
// Label for imp_echelles.
const char* const imp_echelle[NB_LANGUES] = {"Mise à l'échelle", "Scaling", "Skalierung", "Escala", "Scala"};
// 0 takes the numbers as codes, 1 stretches them to the full code range, 2 takes them as volts at
// the store-send amplitude and offset. The choice matters: 1.0 is one code in the first case and
// may be the top of the range in the second.
const char* const imp_echelles[NB_LANGUES][3] = {
    {"Codes bruts", "Pleine échelle", "Volts (amplitude et offset d'envoi)"},
    {"Raw codes", "Fit to full scale", "Volts (store-send amplitude and offset)"},
    {"Rohcodes", "Auf Vollausschlag", "Volt (Amplitude und Offset beim Senden)"},
    {"Códigos", "Ajustar a escala completa", "Voltios (amplitud y offset de envío)"},
    {"Codici", "Adatta al fondo scala", "Volt (ampiezza e offset di invio)"}};
// Shows the first part of the file as it is, so that the user can judge the column and separator
// found.
const char* const imp_apercu[NB_LANGUES] = {"Début du fichier", "Start of the file", "Dateianfang",
                                            "Comienzo del archivo", "Inizio del file"};
// Names two steps in order: first column and scaling, then the interval. The second takes place
// after OK, so depl_courbe follows this text.
const char* const imp_instruction[NB_LANGUES] = {
    "Choisissez la colonne et l'échelle, puis OK pour choisir l'intervalle.",
    "Choose the column and the scaling, then OK to choose the interval.",
    "Spalte und Skalierung wählen, dann OK, um das Intervall zu wählen.",
    "Elija la columna y la escala, y luego pulse OK para elegir el intervalo.",
    "Scegliere la colonna e la scala, poi OK per scegliere l'intervallo."};
// The count is a long long, as files can have more lines than an int holds; passing an int to %lld
// is undefined behaviour.
const char* const imp_entete[NB_LANGUES] = {"%lld ligne(s) d'en-tête ignorée(s)", "%lld header line(s) skipped",
                                            "%lld Kopfzeile(n) übersprungen", "%lld línea(s) de encabezado omitida(s)",
                                            "%lld riga/e di intestazione ignorata/e"};
// Amplitude and offset used by the volts choice in imp_echelles. Peak to peak is written Vcc in
// French, Vss in German and Vpp in the other three.
const char* const imp_volts[NB_LANGUES] = {
    "Envoi : amplitude %s Vcc, offset %s V", "Store send: amplitude %s Vpp, offset %s V",
    "Senden: Amplitude %s Vss, Offset %s V", "Envío: amplitud %s Vpp, offset %s V",
    "Invio: ampiezza %s Vpp, offset %s V"};
// Samples per second and not the frequency of the loop: a loop of 1000 points that should repeat
// 50 times a second needs 50000 Hz.
const char* const exp_frequence[NB_LANGUES] = {"Fréquence d'échantillonnage (Hz)", "Sample rate (Hz)",
                                               "Abtastrate (Hz)", "Frecuencia de muestreo (Hz)",
                                               "Frequenza di campionamento (Hz)"};
// Nothing in the file could be read as a number; a single bad value among good ones is
// imp_err_nombre.
const char* const imp_err_vide[NB_LANGUES] = {"Aucune donnée numérique", "No numeric data", "Keine numerischen Daten",
                                              "No hay datos numéricos", "Nessun dato numerico"};
// The place can be added with imp_lieu_ligne or imp_lieu_octet, depending on whether the file is
// text or binary.
const char* const imp_err_nombre[NB_LANGUES] = {"Valeur non numérique", "Not a number", "Keine Zahl",
                                                "Valor no numérico", "Valore non numerico"};
// For a choice that the file does not have, for example column 3 in a file with two.
const char* const imp_err_colonne[NB_LANGUES] = {"Colonne ou voie absente", "Column or channel missing",
                                                 "Spalte oder Kanal fehlt", "Falta la columna o el canal",
                                                 "Colonna o canale mancante"};
// The number is written correctly but is infinite or not a number, and no code can stand for it.
const char* const imp_err_nonfini[NB_LANGUES] = {"Valeur infinie ou indéfinie", "Infinite or undefined value",
                                                 "Unendlicher oder undefinierter Wert", "Valor infinito o indefinido",
                                                 "Valore infinito o indefinito"};
// The start of the file does not describe its data in a usable way, so the data are not read at
// all.
const char* const imp_err_entete[NB_LANGUES] = {"En-tête invalide", "Invalid header", "Ungültiger Dateikopf",
                                                "Encabezado no válido", "Intestazione non valida"};
// The header promises more data than the file holds, as after a broken copy.
const char* const imp_err_tronque[NB_LANGUES] = {"Fichier tronqué", "File cut short", "Datei abgeschnitten",
                                                 "Archivo truncado", "File troncato"};
// The header is valid but names a kind of number that is not supported, so another program has to
// convert the file first.
const char* const imp_err_dtype[NB_LANGUES] = {"Type de données non pris en charge", "Unsupported data type",
                                               "Nicht unterstützter Datentyp", "Tipo de datos no admitido",
                                               "Tipo di dati non supportato"};
// Says only that the sound file could not be read, without a cause; the limits for the number of
// values have their own message.
const char* const imp_err_son[NB_LANGUES] = {"Fichier son illisible", "Unreadable sound file", "Unlesbare Audiodatei",
                                             "Archivo de sonido ilegible", "File audio illeggibile"};
// The upper bound is the largest 32-bit int, so a point count fits into one. The lower bound is 2,
// the least that gives a waveform any course.
const char* const imp_err_taille[NB_LANGUES] = {
    "Il faut entre 2 et 2147483647 valeurs", "Between 2 and 2147483647 values are needed",
    "Es werden 2 bis 2147483647 Werte benötigt", "Se necesitan entre 2 y 2147483647 valores",
    "Servono tra 2 e 2147483647 valori"};
// This is the computer's memory. In the neighbouring tables the French, German, Spanish and
// Italian words mean a store of the generator, so the context has to make it clear.
const char* const imp_err_memoire[NB_LANGUES] = {"Mémoire insuffisante", "Not enough memory", "Nicht genügend Speicher",
                                                 "Memoria insuficiente", "Memoria insufficiente"};
// A fragment to follow an import error, hence lower case except for the German noun.
const char* const imp_lieu_ligne[NB_LANGUES] = {"ligne %lld", "line %lld", "Zeile %lld", "línea %lld", "riga %lld"};
// The position in a binary file, where lines have no meaning.
const char* const imp_lieu_octet[NB_LANGUES] = {"octet %lld", "byte %lld", "Byte %lld", "byte %lld", "byte %lld"};
// Covers the export as a whole. A file begun and not finished may be left behind, so the text
// claims no more than that writing failed.
const char* const exp_err[NB_LANGUES] = {"Le fichier n'a pas pu être écrit", "The file could not be written",
                                         "Die Datei konnte nicht geschrieben werden", "No se pudo escribir el archivo",
                                         "Impossibile scrivere il file"};
// Title for choosing the target, before the kind of file is settled; pan_export follows for WAV.
const char* const exp_titre[NB_LANGUES] = {"Exporter le signal", "Export the waveform", "Kurve exportieren",
                                           "Exportar la señal", "Esporta il segnale"};
// Number of columns as an int and the separator in words from imp_separateurs, since a tab or a
// blank would be invisible if shown itself.
const char* const imp_desc_texte[NB_LANGUES] = {
    "Texte, %d colonne(s), séparateur : %s", "Text, %d column(s), separator: %s",
    "Text, %d Spalte(n), Trennzeichen: %s", "Texto, %d columna(s), separador: %s",
    "Testo, %d colonna/e, separatore: %s"};
// 0 comma, 1 semicolon, 2 tab, 3 blanks. Lower case, because the words end the sentence in
// imp_desc_texte.
const char* const imp_separateurs[NB_LANGUES][4] = {{"virgule", "point-virgule", "tabulation", "espaces"},
                                                    {"comma", "semicolon", "tab", "blanks"},
                                                    {"Komma", "Semikolon", "Tabulator", "Leerzeichen"},
                                                    {"coma", "punto y coma", "tabulador", "espacios"},
                                                    {"virgola", "punto e virgola", "tabulazione", "spazi"}};
// An addition to imp_desc_texte that brings its own comma and blank. It is for files in which 1,5
// means one and a half.
const char* const imp_virgule[NB_LANGUES] = {", virgule décimale", ", decimal comma", ", Dezimalkomma",
                                             ", coma decimal", ", virgola decimale"};
// File format, sample format, rate, channels: two texts and then two integers in all five
// languages, although the word for sound stands at a different place.
const char* const imp_desc_son[NB_LANGUES] = {"Son %s, %s, %d Hz, %d voie(s)", "%s sound, %s, %d Hz, %d channel(s)",
                                              "%s-Audio, %s, %d Hz, %d Kanal/Kanäle",
                                              "Sonido %s, %s, %d Hz, %d canal(es)", "Audio %s, %s, %d Hz, %d canale/i"};
// The rows are a long long and the columns an int, so the two arguments must not be passed with
// the same type.
const char* const imp_desc_npy[NB_LANGUES] = {"Tableau NumPy %s, %lld × %d", "NumPy array %s, %lld × %d",
                                              "NumPy-Array %s, %lld × %d", "Matriz NumPy %s, %lld × %d",
                                              "Array NumPy %s, %lld × %d"};
// 0 is C order, with the values of one row next to each other, 1 is Fortran order with columns
// together. For a 2 by 3 array the second value is row 0, column 1 in the first case and row 1,
// column 0 in the second.
const char* const imp_ordres[NB_LANGUES][2] = {{"ordre C", "ordre Fortran"},
                                               {"C order", "Fortran order"},
                                               {"C-Reihenfolge", "Fortran-Reihenfolge"},
                                               {"orden C", "orden Fortran"},
                                               {"ordine C", "ordine Fortran"}};
// A long long like the other counts of the import.
const char* const imp_valeurs[NB_LANGUES] = {"%lld valeurs lues", "%lld values read", "%lld Werte gelesen",
                                             "%lld valores leídos", "%lld valori letti"};
// For data that give no usable factor: if all values are equal, there is no span to stretch over
// the code range.
const char* const imp_err_echelle[NB_LANGUES] = {"Mise à l'échelle impossible", "Scaling not possible",
                                                 "Skalierung nicht möglich", "Escala imposible", "Scala non possibile"};
// For a file with several steps, where the chosen one does not exist; imp_etape shows step and
// number of steps.
const char* const imp_err_pas[NB_LANGUES] = {"Pas absent du fichier", "Step not in the file",
                                             "Schritt nicht in der Datei", "Paso ausente del archivo",
                                             "Passo assente dal file"};
// Tells how far the search for data went, so that the user sees that numbers further down were not
// looked at.
const char* const imp_lieu_lignes[NB_LANGUES] = {
    "aucune ligne de nombres dans les lignes 1 à %lld", "no line of numbers in lines 1 to %lld",
    "keine Zeile mit Zahlen in den Zeilen 1 bis %lld", "ninguna línea de números en las líneas 1 a %lld",
    "nessuna riga di numeri nelle righe da 1 a %lld"};
// Without a line end in the first part the file is hardly text, and the search stops there instead
// of reading all of it as one line.
const char* const imp_lieu_fenetre[NB_LANGUES] = {
    "aucune fin de ligne dans les %lld premiers octets", "no line end in the first %lld bytes",
    "kein Zeilenende in den ersten %lld Bytes", "ningún fin de línea en los primeros %lld bytes",
    "nessun fine riga nei primi %lld byte"};
// Overrides what was detected; the choices are the words of imp_separateurs with imp_auto for no
// override.
const char* const imp_separateur[NB_LANGUES] = {"Séparateur", "Separator", "Trennzeichen", "Separador", "Separatore"};
// Has to be settled together with the separator, as one comma cannot do both jobs in the same
// file.
const char* const imp_decimale[NB_LANGUES] = {"Marque décimale", "Decimal mark", "Dezimalzeichen", "Marca decimal",
                                              "Separatore decimale"};
// Leaves the decision to the program. It stands apart from the lists, so adding it in front moves
// their positions by one.
const char* const imp_auto[NB_LANGUES] = {"Détecté", "Detected", "Erkannt", "Detectado", "Rilevato"};
// 0 is the point and 1 the comma, while in imp_separateurs the comma is 0; the two indices must
// not be mixed up.
const char* const imp_decimales[NB_LANGUES][2] = {{"point décimal", "virgule décimale"},
                                                  {"point", "comma"},
                                                  {"Punkt", "Komma"},
                                                  {"punto", "coma"},
                                                  {"punto", "virgola"}};
// Begins with a blank, for it follows the description. A line such as "1,5" can be read as the
// columns 1 and 5 or as the single value 1.5, and the text warns that a choice was made.
const char* const imp_ambigu[NB_LANGUES] = {
    " (ambigu : les virgules pourraient aussi séparer des colonnes ou marquer des décimales)",
    " (ambiguous: the commas could also separate columns or mark decimals)",
    " (mehrdeutig: die Kommas könnten auch Spalten trennen oder Dezimalzeichen sein)",
    " (ambiguo: las comas también podrían separar columnas o marcar decimales)",
    " (ambiguo: le virgole potrebbero anche separare colonne o indicare decimali)"};
// Some files carry their header in the first columns beside the numbers and not above them. These
// rows count as data, in contrast to the lines in imp_entete.
const char* const imp_entete_cote[NB_LANGUES] = {
    ", %lld ligne(s) avec un en-tête à côté des données", ", %lld row(s) with a header beside the data",
    ", %lld Zeile(n) mit Kopfdaten neben den Daten", ", %lld fila(s) con encabezado junto a los datos",
    ", %lld riga/e con intestazione accanto ai dati"};
// Starts with a comma, to be appended to a description. The step comes first and the number of
// steps second.
const char* const imp_etape[NB_LANGUES] = {", pas %d sur %d", ", step %d of %d", ", Schritt %d von %d",
                                           ", paso %d de %d", ", passo %d di %d"};
// Level and variable, then its type, then rows and columns. Both sizes are long long here, unlike
// in imp_desc_npy, where the second is an int.
const char* const imp_desc_mat[NB_LANGUES] = {
    "MATLAB niveau %s, %s (%s, %lld × %lld)", "MATLAB level %s, %s (%s, %lld × %lld)",
    "MATLAB Level %s, %s (%s, %lld × %lld)", "MATLAB nivel %s, %s (%s, %lld × %lld)",
    "MATLAB livello %s, %s (%s, %lld × %lld)"};
// 0 takes each column as one waveform, 1 each row. A 1 by 1000 matrix holds a single waveform by
// rows but a thousand of one point by columns.
const char* const imp_sens[NB_LANGUES][2] = {{"par colonnes", "par lignes"},
                                             {"by columns", "by rows"},
                                             {"spaltenweise", "zeilenweise"},
                                             {"por columnas", "por filas"},
                                             {"per colonne", "per righe"}};
// Bits per sample as an int, the number of points as a long long. The bits tell how fine the steps
// of the recording are.
const char* const imp_desc_isf[NB_LANGUES] = {
    "Courbe Tektronix ISF, %d bits, %lld points", "Tektronix ISF waveform, %d-bit, %lld points",
    "Tektronix-ISF-Kurve, %d Bit, %lld Punkte", "Forma de onda Tektronix ISF, %d bits, %lld puntos",
    "Forma d'onda Tektronix ISF, %d bit, %lld punti"};
// One such file can hold several waveforms. The text gives their number and then describes the one
// that is chosen.
const char* const imp_desc_bin[NB_LANGUES] = {
    "Fichier Keysight/Agilent BIN, %d tampon(s), celui-ci : %s",
    "Keysight/Agilent BIN file, %d buffer(s), this one: %s", "Keysight/Agilent-BIN-Datei, %d Puffer, dieser: %s",
    "Archivo Keysight/Agilent BIN, %d búfer(es), este: %s", "File Keysight/Agilent BIN, %d buffer, questo: %s"};
// For files that hold several named arrays. Only Italian differs from the other four.
const char* const imp_variable[NB_LANGUES] = {"Variable", "Variable", "Variable", "Variable", "Variabile"};
// The counterpart of imp_colonne when a matrix is read by rows, see imp_sens.
const char* const imp_ligne[NB_LANGUES] = {"Ligne", "Row", "Zeile", "Fila", "Riga"};
// The file as a whole cannot be read, where imp_err_variable means a readable file without the
// array asked for.
const char* const imp_err_mat[NB_LANGUES] = {"Fichier MATLAB illisible", "Unreadable MATLAB file",
                                             "Unlesbare MATLAB-Datei", "Archivo MATLAB ilegible",
                                             "File MATLAB illeggibile"};
// Two causes in one message, because a variable that holds text is as useless here as one that is
// missing.
const char* const imp_err_variable[NB_LANGUES] = {
    "Variable absente ou non numérique", "Variable missing or not numeric", "Variable fehlt oder ist nicht numerisch",
    "Variable ausente o no numérica", "Variabile assente o non numerica"};
// Files in a folder; the stores inside the generator have item_stocks.
const char* const item_bibliotheque[NB_LANGUES] = {"__Bibliothèque de formes...", "Waveform __library...",
                                                   "__Kurvenbibliothek...", "__Biblioteca de formas...",
                                                   "Li__breria di forme d'onda..."};
// The menu text without its mark, where French and Spanish add the word for wave.
const char* const bib_titre[NB_LANGUES] = {"Bibliothèque de formes d'onde", "Waveform library", "Kurvenbibliothek",
                                           "Biblioteca de formas de onda", "Libreria di forme d'onda"};
// Chooses the folder whose files are listed. The mark is on the first letter except in Italian.
const char* const bib_dossier[NB_LANGUES] = {"__Dossier...", "__Folder...", "__Ordner...", "__Carpeta...",
                                             "Car__tella..."};
// Narrows the list by a part of the name; bib_compte then shows how many of how many are left.
const char* const bib_filtre[NB_LANGUES] = {"Filtrer par nom", "Filter by name", "Nach Namen filtern",
                                            "Filtrar por nombre", "Filtra per nome"};
// Masculine in Spanish and Italian, while lect_stock_vide is feminine there because it speaks of a
// store. The two tables are equal in the other three languages but cannot be merged.
const char* const bib_vide[NB_LANGUES] = {"(vide)", "(empty)", "(leer)", "(vacío)", "(vuoto)"};
// For a folder with no suitable file. A filter that hides them all is a different case, told by "0
// of 12".
const char* const bib_aucun[NB_LANGUES] = {"Aucun fichier de forme d'onde dans ce dossier",
                                           "No waveform files in this folder", "Keine Kurvendateien in diesem Ordner",
                                           "Ninguna forma de onda en esta carpeta",
                                           "Nessun file di forma d'onda in questa cartella"};
// Shown files first, then the total: with a filter on it may read "3 of 12".
const char* const bib_compte[NB_LANGUES] = {"%d sur %d", "%d of %d", "%d von %d", "%d de %d", "%d di %d"};
// The generator's own stores, in contrast to the files of item_bibliotheque. German and French
// mark O, as K and B are taken there.
const char* const item_stocks[NB_LANGUES] = {"Bibli__othèque des mémoires", "Store __library", "Speicherbibli__othek",
                                             "Bibl__ioteca de memorias", "Libreria delle mem__orie"};
// Plural, for the list as a whole; a single store is named by cmp_stock.
const char* const stk_titre[NB_LANGUES] = {"Mémoires du générateur", "Generator stores", "Generatorspeicher",
                                           "Memorias del generador", "Memorie del generatore"};
// Reads all stores again, as stk_pas_lu explains. Until then the list shows what was read last.
const char* const stk_actualiser[NB_LANGUES] = {"__Actualiser", "__Refresh", "__Aktualisieren", "__Actualizar",
                                                "A__ggiorna"};
// Stands in the place of one store's content, so that a failed reading is not mistaken for an
// empty store, which shows lect_stock_vide.
const char* const stk_erreur[NB_LANGUES] = {"(erreur)", "(error)", "(Fehler)", "(error)", "(errore)"};
// The reading waits for the user's command. The number of stores is written as a word in each
// language, so a generator with another number needs new texts.
const char* const stk_pas_lu[NB_LANGUES] = {"Pas encore lues : Actualiser lit les dix mémoires du générateur.",
                                            "Not read yet: Refresh reads the generator's ten stores.",
                                            "Noch nicht gelesen: Aktualisieren liest die zehn Speicher des Generators.",
                                            "Aún sin leer: Actualizar lee las diez memorias del generador.",
                                            "Non ancora lette: Aggiorna legge le dieci memorie del generatore."};
// The time is passed as text. It tells how old the list is, since the stores can be changed at the
// instrument itself meanwhile.
const char* const stk_lu[NB_LANGUES] = {"Lues à %s", "Read at %s", "Gelesen um %s", "Leídas a las %s", "Lette alle %s"};
// One store was brought up to date after a send, so the time in stk_lu does not hold for the whole
// list any more.
const char* const stk_envoye[NB_LANGUES] = {"Mémoire %d mise à jour après l'envoi", "Store %d updated after the send",
                                            "Speicher %d nach dem Senden aktualisiert",
                                            "Memoria %d actualizada tras el envío",
                                            "Memoria %d aggiornata dopo l'invio"};
// Two kinds of object can be dropped, a file or a document tab, and both overwrite the store they
// land on. The double click goes the other way and opens the store.
const char* const stk_aide[NB_LANGUES] = {
    "Double-clic : ouvrir la mémoire. Déposer un fichier de forme d'onde ou un onglet de document sur une mémoire : "
    "l'y envoyer.",
    "Double-click: open the store. Drop a waveform file or a document tab on a store: send it there.",
    "Doppelklick: Speicher öffnen. Kurvendatei oder Dokument-Reiter auf einen Speicher ziehen: dorthin senden.",
    "Doble clic: abrir la memoria. Soltar un archivo de forma de onda o una pestaña de documento sobre una memoria: "
    "enviarlo allí.",
    "Doppio clic: apri la memoria. Trascina un file di forma d'onda o una scheda di documento su una memoria: invialo "
    "lì."};
// A table for mere punctuation: French puts a blank before the colon, the others do not. The name
// comes first, then the message on its own line.
const char* const fich_nomme[NB_LANGUES] = {"%s :\n%s", "%s:\n%s", "%s:\n%s", "%s:\n%s", "%s:\n%s"};
// Caught before opening, because on some platforms a folder can be opened like a file and fails
// later with an error that explains nothing.
const char* const fich_dossier[NB_LANGUES] = {"%s est un dossier, pas un fichier.", "%s is a folder, not a file.",
                                              "%s ist ein Ordner, keine Datei.", "%s es una carpeta, no un archivo.",
                                              "%s è una cartella, non un file."};
// An empty file has no format that could be wrong, so fich_format would mislead here.
const char* const fich_vide[NB_LANGUES] = {"Le fichier %s est vide.", "The file %s is empty.", "Die Datei %s ist leer.",
                                           "El archivo %s está vacío.", "Il file %s è vuoto."};
// ---- About box, decimal mark
const char* const apropos_bibliotheques[NB_LANGUES] = {
    "Bibliothèques utilisées et leurs licences :", "Libraries used and their licences:",
    "Verwendete Bibliotheken und ihre Lizenzen:", "Bibliotecas utilizadas y sus licencias:",
    "Librerie utilizzate e relative licenze:"};
// One character for each language, the point in English and the comma elsewhere. instrument's
// fixed() writes a point whatever the language, so its text needs this mark put in before it is
// shown, but not before it is sent.
const char* const marque_decimale[NB_LANGUES] = {",", ".", ",", ",", ","};
// Follows formule_valeurs and brings its own separator, with the blank that French requires. It
// should be left out when the count is 0.
const char* const formule_ecretes[NB_LANGUES] = {
    " ; %d points écrêtés à -8192..8191", "; %d points clipped to -8192..8191", "; %d Punkte auf -8192..8191 begrenzt",
    "; %d puntos recortados a -8192..8191", "; %d punti limitati a -8192..8191"};
// The gestures depend on a state: with the measuring cursors on, a click places A instead of
// reading a point. The same keys and buttons are named in sel_sans_plage and mesure_aide, so a
// changed gesture touches several tables.
const char* const graphe_gestes[NB_LANGUES] = {
    "Clic : lire le point sous le curseur\nMaj+glisser : sélectionner des points\n"
    "Curseurs de mesure actifs : clic place A, Ctrl+clic place B\n"
    "Molette : zoom sur le temps, Ctrl+molette : zoom sur les valeurs\n"
    "Glisser avec le bouton du milieu : déplacer la vue\nGlisser avec le bouton droit : zoomer sur la zone tracée",
    "Click: read the point under the cursor\nShift+drag: select points\n"
    "Measuring cursors on: click places A, Ctrl+click places B\n"
    "Wheel: zoom in time, Ctrl+wheel: zoom in values\n"
    "Middle-button drag: pan\nRight-button drag: zoom to the region drawn",
    "Klick: Punkt unter dem Cursor ablesen\nUmschalt+Ziehen: Punkte auswählen\n"
    "Messcursor ein: Klick setzt A, Strg+Klick setzt B\n"
    "Mausrad: Zeitachse zoomen, Strg+Mausrad: Werteachse zoomen\n"
    "Ziehen mit der mittleren Maustaste: Ansicht verschieben\n"
    "Ziehen mit der rechten Maustaste: auf den aufgezogenen Bereich zoomen",
    "Clic: leer el punto bajo el cursor\nMayús+arrastrar: seleccionar puntos\n"
    "Cursores de medida activos: clic coloca A, Ctrl+clic coloca B\n"
    "Rueda: zoom en el tiempo, Ctrl+rueda: zoom en los valores\n"
    "Arrastrar con el botón central: desplazar la vista\nArrastrar con el botón derecho: ampliar la zona trazada",
    "Clic: leggere il punto sotto il cursore\nMaiusc+trascina: selezionare punti\n"
    "Cursori di misura attivi: clic posiziona A, Ctrl+clic posiziona B\n"
    "Rotellina: zoom sul tempo, Ctrl+rotellina: zoom sui valori\n"
    "Trascina con il tasto centrale: spostare la vista\nTrascina con il tasto destro: ingrandire la zona tracciata"};
// Dragging and clicking do different things in the strip: a drag moves the view along with the
// mouse, a click jumps there and centres it.
const char* const apercu_gestes[NB_LANGUES] = {
    "Vue d'ensemble : toute la forme d'onde, la partie affichée en bleu\n"
    "Glisser la partie bleue : déplacer la vue\nClic : centrer la vue à cet endroit",
    "Overview: the whole waveform, the part in view in blue\nDrag the blue part: pan the view\n"
    "Click: centre the view there",
    "Übersicht: die ganze Kurvenform, der angezeigte Teil blau\nBlauen Teil ziehen: Ansicht verschieben\n"
    "Klick: Ansicht dort zentrieren",
    "Vista general: toda la forma de onda, la parte visible en azul\nArrastrar la parte azul: desplazar la vista\n"
    "Clic: centrar la vista en ese punto",
    "Panoramica: tutta la forma d'onda, la parte visibile in blu\nTrascina la parte blu: spostare la vista\n"
    "Clic: centrare la vista in quel punto"};

// ---- Units of the view and the playback bar
const char* const barre_vue[NB_LANGUES] = {"__Affichage", "__View", "__Ansicht", "__Ver", "__Visualizza"};
// Heading for the choice between item_unites_codes and item_unites_volts.
const char* const item_unites[NB_LANGUES] = {"__Unités", "__Units", "__Einheiten", "__Unidades", "__Unità"};
// One choice sets both axes: codes go with point numbers, volts with seconds. A mixture of the two
// is not offered.
const char* const item_unites_codes[NB_LANGUES] = {"__Codes / numéros de point", "__Codes / points", "__Codes / Punkte",
                                                   "__Códigos / puntos", "__Codici / punti"};
// Volts and seconds depend on the playback settings: the same points at twice the amplitude and
// half the frequency show double the volts and double the time.
const char* const item_unites_volts[NB_LANGUES] = {"__Volts / secondes", "__Volts / seconds", "__Volt / Sekunden",
                                                   "__Voltios / segundos", "__Volt / secondi"};
// Replaces the point number of impr_axe_x as a name for the horizontal direction when seconds are
// shown.
const char* const axe_temps[NB_LANGUES] = {"Temps", "Time", "Zeit", "Tiempo", "Tempo"};
// Goes with axe_temps; the two are switched together.
const char* const axe_tension[NB_LANGUES] = {"Tension", "Voltage", "Spannung", "Tensión", "Tensione"};
// The bounds follow from amplitude and offset and so are passed in, while those in tabnew_val are
// fixed. The example 2.5m shows that a prefix without V is enough, and it uses the point in all
// languages.
const char* const tabnew_volts[NB_LANGUES] = {"Nouvelle valeur en volts, de %s à %s\n(ex. : 500 mV, 2.5m)",
                                              "New value in volts, from %s to %s\n(e.g. 500 mV, 2.5m)",
                                              "Neuer Wert in Volt, von %s bis %s\n(z. B. 500 mV, 2.5m)",
                                              "Nuevo valor en voltios, de %s a %s\n(p. ej. 500 mV, 2.5m)",
                                              "Nuovo valore in volt, da %s a %s\n(es. 500 mV, 2.5m)"};
// Gives the expected parts in order: a number, a prefix, then V. The old value stays, so the edit
// has to be checked before anything is written.
const char* const tabnew_pas_tension[NB_LANGUES] = {
    "« %s » n'est pas une tension (un nombre, un préfixe, V) ; la valeur n'est pas changée",
    "\"%s\" is not a voltage (a number, a prefix, V); the value is not changed",
    "„%s“ ist keine Spannung (eine Zahl, ein Präfix, V); der Wert bleibt unverändert",
    "«%s» no es una tensión (un número, un prefijo, V); el valor no se cambia",
    "«%s» non è una tensione (un numero, un prefisso, V); il valore non viene cambiato"};
// Five texts in order: the value, the amplitude, the offset, the lowest and the highest voltage.
// At 2 V amplitude and 0.5 V offset the output spans about -0.5 V to 1.5 V, so 1.8 V would be
// refused.
const char* const tabnew_hors_codes[NB_LANGUES] = {
    "%s est hors des codes : avec %s d'amplitude et %s de décalage, la sortie va de %s à %s ; la valeur n'est pas "
    "changée",
    "%s is beyond the codes: at %s amplitude and %s offset the output spans %s to %s; the value is not changed",
    "%s liegt außerhalb der Codes: bei %s Amplitude und %s Offset reicht der Ausgang von %s bis %s; der Wert bleibt "
    "unverändert",
    "%s está fuera de los códigos: con %s de amplitud y %s de desplazamiento la salida va de %s a %s; el valor no se "
    "cambia",
    "%s è fuori dai codici: con %s di ampiezza e %s di offset l'uscita va da %s a %s; il valore non viene cambiato"};
// Playback in French, English and German, output in Spanish and Italian; the bar it heads is the
// same.
const char* const lect_titre[NB_LANGUES] = {"Lecture", "Playback", "Wiedergabe", "Salida", "Uscita"};
// The bar is narrow, so the labels are cut short; param_frequence has the full word.
const char* const lect_freq[NB_LANGUES] = {"Fréq.", "Freq.", "Freq.", "Frec.", "Freq."};
// The same abbreviation in all five languages, with its point.
const char* const lect_ampl[NB_LANGUES] = {"Ampl.", "Ampl.", "Ampl.", "Ampl.", "Ampl."};
// French and Spanish shorten their own word, the others keep Offset in full.
const char* const lect_offset[NB_LANGUES] = {"Décal.", "Offset", "Offset", "Despl.", "Offset"};
// The largest amplitude, then the peak limit, both with their units. It consists of signs alone,
// so its five entries are equal; lect_limites_bulle spells it out.
const char* const lect_limites[NB_LANGUES] = {"≤ %s, ±%s", "≤ %s, ±%s", "≤ %s, ±%s", "≤ %s, ±%s", "≤ %s, ±%s"};
// An ending for a refusal such as saisie_dessus, with its own separator. It gives the value still
// in force, which has to be read after the refusal and not from the field.
const char* const lect_refus_fin[NB_LANGUES] = {
    " ; la lecture reste à %s, rien n'a été envoyé au générateur",
    "; playback stays at %s, nothing was sent to the generator",
    "; die Wiedergabe bleibt bei %s, nichts wurde an den Generator gesendet",
    "; la reproducción sigue en %s, no se ha enviado nada al generador",
    "; la riproduzione resta a %s, non è stato inviato nulla al generatore"};
// Channel, model, smallest and largest amplitude, peak limit, offset limit. Amplitude and offset
// share the peak limit: within ±10 V, an amplitude of 12 V leaves no more than 4 V for the offset.
const char* const lect_limites_bulle[NB_LANGUES] = {
    "Limites de %s sur le %s : amplitude de %s à %s crête à crête, crêtes à ±%s, décalage à ±%s",
    "Limits of %s on the %s: amplitude %s to %s peak to peak, peaks within ±%s, offset within ±%s",
    "Grenzen von %s am %s: Amplitude %s bis %s Spitze-Spitze, Spitzen innerhalb ±%s, Offset innerhalb ±%s",
    "Límites de %s en el %s: amplitud de %s a %s pico a pico, picos dentro de ±%s, desplazamiento dentro de ±%s",
    "Limiti di %s sul %s: ampiezza da %s a %s picco-picco, picchi entro ±%s, offset entro ±%s"};
// Opens a further generator beside those already there, where con_connecter speaks of connecting.
const char* const con_ajouter[NB_LANGUES] = {"__Ajouter", "__Add", "__Hinzufügen", "__Añadir", "A__ggiungi"};
// With several generators open, everything that is sent or read goes to the one chosen here. A
// wrong choice would overwrite the settings of another instrument.
const char* const gen_selecteur[NB_LANGUES] = {
    "Générateur sur lequel agissent les réglages, les transferts et les configurations",
    "Generator the settings, transfers and configurations act on",
    "Generator, auf den Einstellungen, Übertragungen und Konfigurationen wirken",
    "Generador sobre el que actúan los ajustes, las transferencias y las configuraciones",
    "Generatore su cui agiscono impostazioni, trasferimenti e configurazioni"};
// Lower case, to stand after a generator's name; one of three states with gen_ferme and gen_perdu.
const char* const gen_ouvert[NB_LANGUES] = {"ouvert", "open", "offen", "abierto", "aperto"};
// Closed on purpose, in contrast to gen_perdu.
const char* const gen_ferme[NB_LANGUES] = {"fermé", "closed", "geschlossen", "cerrado", "chiuso"};
// Short form of lien_perdu for the list. The user did not ask for it, so it must not look like
// gen_ferme.
const char* const gen_perdu[NB_LANGUES] = {"liaison perdue", "link lost", "Verbindung verloren", "enlace perdido",
                                           "collegamento perso"};
// An entry for one not yet connected, at the side of the existing ones.
const char* const gen_nouveau[NB_LANGUES] = {"Nouveau générateur", "New generator", "Neuer Generator",
                                             "Nuevo generador", "Nuovo generatore"};
// The channel letter is marked inside the sentence: V in French, H in English, since the first
// letters are used by other commands of the generator.
const char* const item_copie_canal[NB_LANGUES] = {"Copier le réglage d'une __voie vers...",
                                                  "Copy c__hannel setup to...", "Kanaleinstellung kop__ieren nach...",
                                                  "Copiar a__juste de canal a...", "Copia impostazione ca__nale su..."};
// The menu text without direction and dots; source and target are chosen with cop_de and cop_vers.
const char* const cop_titre[NB_LANGUES] = {"Copier le réglage d'une voie", "Copy channel setup",
                                           "Kanaleinstellung kopieren", "Copiar ajuste de canal",
                                           "Copia impostazione canale"};
// Labels with a colon and a marked letter: the letter leads to the field beside it.
const char* const cop_de[NB_LANGUES] = {"__De :", "__From:", "__Von:", "__De:", "__Da:"};
// The target is what gets overwritten, so the two labels must not be swapped; each language marks
// different letters for them.
const char* const cop_vers[NB_LANGUES] = {"__Vers :", "__To:", "__Nach:", "__A:", "__Su:"};
// Spanish marks P in the middle of the word, the others mark the first letter.
const char* const cop_copier[NB_LANGUES] = {"__Copier", "__Copy", "__Kopieren", "Co__piar", "__Copia"};
// The part comes first and the language second, as in item_fenetres: 0 basic wave, 1 modulation, 2
// sweep, 3 burst. Lower case apart from German, because the names are listed inside cop_identique
// and cop_differe.
const char* const cop_parties[4][NB_LANGUES] = {
    {"onde de base", "basic wave", "Grundsignal", "onda básica", "onda di base"},
    {"modulation", "modulation", "Modulation", "modulación", "modulazione"},
    {"sweep", "sweep", "Sweep", "barrido", "sweep"},
    {"burst", "burst", "Burst", "ráfaga", "burst"}};
// The bracket holds what was copied. The result rests on reading the target back, not on the
// sending having gone through without an error.
const char* const cop_identique[NB_LANGUES] = {
    "copie de %s (%s) ; relu : identique", "copy of %s (%s); read back: the same",
    "Kopie von %s (%s); zurückgelesen: gleich", "copia de %s (%s); releído: idéntico",
    "copia di %s (%s); riletto: identico"};
// The bracket holds what differs, in contrast to cop_identique, where it holds what was copied;
// the same argument would be wrong in the other template.
const char* const cop_differe[NB_LANGUES] = {"copie de %s ; relu : diffère (%s)", "copy of %s; read back: differs (%s)",
                                             "Kopie von %s; zurückgelesen: abweichend (%s)",
                                             "copia de %s; releído: difiere (%s)",
                                             "copia di %s; riletto: diverso (%s)"};
// Both conditions together are refused: CH1 to CH1 is a valid copy between two generators, and CH1
// to CH2 within one.
const char* const cop_meme_voie[NB_LANGUES] = {"La source et la cible sont la même voie du même générateur.",
                                               "The source and the target are the same channel of the same generator.",
                                               "Quelle und Ziel sind derselbe Kanal desselben Generators.",
                                               "El origen y el destino son el mismo canal del mismo generador.",
                                               "Origine e destinazione sono lo stesso canale dello stesso generatore."};
// Between the start of a drag and its end a document can be closed. The receiver therefore has to
// look the document up again instead of keeping a pointer to it.
const char* const stk_document_parti[NB_LANGUES] = {
    "Ce document a été fermé entre-temps.", "That document has been closed meanwhile.",
    "Dieses Dokument wurde inzwischen geschlossen.", "Ese documento se ha cerrado mientras tanto.",
    "Quel documento è stato chiuso nel frattempo."};
