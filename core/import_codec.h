// Waveforms from CSV/text, sound files, NumPy .npy, MATLAB .mat and oscilloscope .isf/.bin files:
// reading a column of values, scaling it to codes, and the whole-file entry points used by the
// import panels and zempra-cli. No user interface here; a failed read leaves every output untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/reechantillonnage.h"
#include "core/trc_codec.h"

// Kinds of importable file, by extension.
enum { IMPORT_AUCUN = 0, IMPORT_CSV = 1, IMPORT_SON = 2, IMPORT_NPY = 3 };
enum { IMPORT_MAT = 4, IMPORT_ISF = 5, IMPORT_BIN = 6 };
int GenreImport(const std::string& path);
// File-dialog pattern of every importable extension ("*.csv;*.txt;...").
extern const char* const MOTIF_IMPORT;

enum {
    IMP_OK = 0,
    IMP_ERR_ABSENT = -1,     // cannot be opened
    IMP_ERR_TYPE = -2,       // not a regular file
    IMP_ERR_VIDE = -3,       // no numeric data (text), no samples
    IMP_ERR_NOMBRE = -4,     // a field that is not a number (text line)
    IMP_ERR_COLONNE = -5,    // the column or channel asked for is not there
    IMP_ERR_NONFINI = -6,    // infinite or NaN value
    IMP_ERR_ENTETE = -7,     // malformed header (byte offset)
    IMP_ERR_TRONQUE = -8,    // the data stop short (byte offset)
    IMP_ERR_DTYPE = -9,      // element type not handled (byte offset)
    IMP_ERR_SON = -10,       // refused by the sound-file library (byte offset reached)
    IMP_ERR_TAILLE = -11,    // fewer than 2 values or more than the selection fields hold
    IMP_ERR_MEMOIRE = -12,   // no room
    IMP_ERR_ECHELLE = -13,   // scaling that gives no finite codes (detail: what is at fault)
    IMP_ERR_PAS = -14,       // the step asked for is not in the file (detail: the step)
};
// Errors of .mat files: refused by libmatio (its message); no numeric variable, or not the one
// asked for (its name).
enum { IMP_ERR_MAT = -20, IMP_ERR_VARIABLE = -21 };
// Where the fault is: a text line (from 1) or a byte offset (from 0); or where something was
// looked for and not found: text lines 1 to position, the first position bytes (no line end).
enum { LIEU_AUCUN = 0, LIEU_LIGNE = 1, LIEU_OCTET = 2, LIEU_LIGNES = 3, LIEU_FENETRE = 4 };
struct ErreurImport {
    int code = IMP_OK;
    int lieu = LIEU_AUCUN;
    int64_t position = 0;
    std::string detail;   // the field or key at fault, or the library's message
};

// Scaling to codes: CODES takes values as codes, limited to -8192..8191; AJUSTE v * 8191 / max|v|;
// VOLTS (v - offset) * 8191 / (amplitude / 2), amplitude peak to peak, limited likewise.
// DEFAUT (options only): the file's own (codes for ZEMPRA's CSV export, fit otherwise).
enum { ECHELLE_DEFAUT = -1, ECHELLE_CODES = 0, ECHELLE_AJUSTE = 1, ECHELLE_VOLTS = 2 };

// How a text file is read; 0 everywhere: as detected.
struct ChoixTexte {
    char separateur = 0;   // ',', ';', '\t', ' ' (runs of blanks)
    char decimale = 0;     // '.', ','
    int pas = 1;           // stepped simulator export (LTspice): the step read, from 1
};

// Bytes looked at by a text file's first look: the header lines, the separator and the columns are
// found in this window; no line end in it and the file is refused before anything else is read.
constexpr int64_t FENETRE_TEXTE = int64_t(4) << 20;

// What a first look at a file found: the choices the column/channel picker offers.
struct FormatImport {
    int genre = IMPORT_AUCUN;
    int colonnes = 0;     // columns (text, 2-D .npy) or channels (sound)
    int64_t lignes = 0;   // rows or frames (text: an upper bound until read)
    // The column (channel) taken when none is asked for, and the scaling: among the numeric columns,
    // the first that does not rise steadily like a time or an index; ZEMPRA's own CSV export: its
    // code column, read as codes.
    int colonneDefaut = 0;
    int echelleDefaut = ECHELLE_AJUSTE;
    // text
    ChoixTexte choix;        // as asked
    char separateur = ',';   // ',', ';', '\t', or ' ' for runs of blanks
    bool virguleDecimale = false;
    bool ambigu = false;               // commas could be separators or decimal marks: both readings hold
    bool guillemets = false;           // quoted fields: split with the quotes in mind
    bool ligneUnique = false;          // one row of values, read as the series
    bool exportZempra = false;         // "index,code,volts"
    int utf16 = 0;                     // 1 little-endian, 2 big-endian: read through UTF-8
    int etapes = 0;                    // "Step Information" lines seen in the window (0: not stepped)
    std::vector<char> numeriques;      // per column: a number in the data rows looked at
    int64_t enteteACote = 0;           // data rows with text beside the numbers (header blocks)
    int64_t debutDonnees = 0;          // byte offset of the first data line
    int64_t ligneDonnees = 1;          // its line number
    std::vector<std::string> entete;   // leading lines skipped (comments, headers), as they stand
    std::vector<std::string> apercu;   // first data lines, as they stand
    // sound: rate, file type and sample format ("WAV", "PCM 16-bit")
    double frequence = 0;
    std::string typeSon, formatSon;
    // a one-line description: "WAV, PCM 16-bit, 48000 Hz, 2 channels", "<f8 (1000, 3), C order"
    std::string description;
    // .npy
    int64_t debutNpy = 0;   // offset of the data
    int tailleElement = 0;
    char typeElement = 0;   // 'f', 'i', 'u', 'b'
    bool grosBoutien = false;
    bool fortran = false;
    std::string dtype;   // as written: "<f8"
    int dimensions = 1;
    // .isf, .bin: one run of samples per column (a .bin file: each buffer of each waveform);
    // volts = raw * gain + zero
    struct Bloc {
        int64_t debut = 0, n = 0;   // byte offset, samples
        char type = 'f';            // 'f', 'i', 'u'
        int taille = 4;             // bytes a sample
        double gain = 1, zero = 0;
        double pas = 0;   // seconds between samples as the header gives them (0: not given)
        std::string nom;
    };
    std::vector<Bloc> blocs;
    // .mat: every variable (numeric or not), the one read; a matrix wider than tall is read by rows
    struct VariableMat {
        std::string nom, classe;   // "M", "double"
        int64_t lignes = 0, colonnes = 0;
        bool numerique = false;   // real, numeric or logical, 2-D, with 2 values or more
    };
    std::vector<VariableMat> variables;
    int variable = -1;
    bool parLignes = false;
};

// Room for n doubles, not initialised; pages are only taken when written.
struct LibereValeurs {
    void operator()(double* p) const;
};
struct Valeurs {
    std::unique_ptr<double[], LibereValeurs> v;
    int64_t n = 0;
};
// Room for n values; a long column in huge pages where the system offers them (fewer faults).
double* AlloueValeurs(int64_t n);

// Bytes of a file in memory: mapped for files, a plain buffer for the fuzzers and tests.
struct Octets {
    const unsigned char* p = nullptr;
    size_t n = 0;
    const char* chemin = nullptr;   // the file they were mapped from, if any (.mat is read by path)
};

// Text: encoding, separator, decimal mark, leading lines, numeric columns, the default column, in
// the first FENETRE_TEXTE bytes; then one column (from 0) of every data row: leading rows where that
// column holds no number are header rows, a later one is an error. At least `auMoins` values.
int AnalyseCsv(Octets data, FormatImport* f, ErreurImport* e, const ChoixTexte& choix = {});
int LitColonneCsv(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e, int64_t auMoins = 2);
// Sound files through libsndfile (any format it reads): samples of one channel, full scale
// giving ±8192 (a 16-bit sample s gives s / 4).
int AnalyseSon(Octets data, FormatImport* f, ErreurImport* e);
int LitCanalSon(Octets data, int canal, Valeurs* out, ErreurImport* e);
// NumPy .npy: 1-D, or one column of a 2-D array; integer, float or bool; either byte order,
// C or Fortran order.
int AnalyseNpy(Octets data, FormatImport* f, ErreurImport* e);
int LitColonneNpy(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e);

// Rises steadily like a time or an index: at least three values, each step above 0, the largest
// step at most twice the smallest. The column rule passes such columns over.
bool MonteCommeUnTemps(const double* v, int64_t n);
// MATLAB .mat (levels 4, 5, 7.3) through libmatio, from the file of `data.chemin`, else from the
// bytes copied to a temporary file. The first look lists the variables and takes `variable` (empty:
// the first numeric one); a column picks one column of a matrix (one row if it is wider than tall).
int AnalyseMat(Octets data, const std::string& variable, FormatImport* f, ErreurImport* e);
int LitColonneMat(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e);
// Another variable of the list (by name; empty: the first numeric one), without reading the file.
int ChoisitVariableMat(FormatImport* f, const std::string& variable, ErreurImport* e);
// Tektronix .isf: the waveform preamble (BYT_NR, BN_FMT, BYT_OR, NR_PT, YMULT, YOFF, YZERO...),
// then the ":CURVE #<n><length>" block; volts = (raw - YOFF) * YMULT + YZERO.
int AnalyseIsf(Octets data, FormatImport* f, ErreurImport* e);
// Keysight/Agilent .bin: file header ("AG", version, size, waveforms), each waveform's header and
// its buffers (float volts, or counts); a column is one buffer.
int AnalyseBin(Octets data, FormatImport* f, ErreurImport* e);
// The samples of one block of an .isf or .bin file, in volts.
int LitBloc(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e);

// By kind: the first look, then the column or channel.
int AnalyseImport(Octets data, int genre, FormatImport* f, ErreurImport* e, const ChoixTexte& choix = {});
int LitColonneImport(Octets data, const FormatImport& f, int colonne, Valeurs* out, ErreurImport* e);

// The time between two samples of column `colonne` that the file gives, in seconds; 0 when it gives
// none. A sound file: its rate. .isf, .bin: the header's interval. Text: the first other column that
// rises steadily (the mean step over the whole column) and is named like a time ("t", "time",
// "temps", "Zeit", "tiempo", "tempo", "s", "sec", a unit "(ms)", "[us]"... scaling it) or, unnamed,
// steps by other than whole numbers. .mat: a vector named like a time, as long as the series, rising
// steadily. Reads what it needs of `data`.
double PasTempsImport(Octets data, const FormatImport& f, int colonne);
// What a name says of a time column: 0 not a time; else the seconds one unit of it stands for
// ("time" 1, "Time (ms)" 1e-3, "t [µs]" 1e-6).
double UniteTemps(const std::string& nom);
// The text files' part of PasTempsImport.
double PasTempsCsv(Octets data, const FormatImport& f, int colonne);

// Scaling to codes (the values finite): false, and `out` untouched, when the scaling gives no finite
// codes (volts with an amplitude not above 0 or not finite, an offset not finite).
bool EchelleCodes(const double* v, int64_t n, int echelle, double amplitude, double offset, int32_t* out);

// A file mapped for reading, kept open while its bytes are used.
class FichierImport {
public:
    FichierImport();
    ~FichierImport();
    FichierImport(const FichierImport&) = delete;
    FichierImport& operator=(const FichierImport&) = delete;
    // IMP_OK, IMP_ERR_ABSENT or IMP_ERR_TYPE. The pages are read on demand: a first look at a
    // huge file touches only what it reads.
    int ouvre(const std::string& path);
    // Asks the system to read the whole file ahead (before a whole column is read).
    void precharge();
    Octets octets() const { return data_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    Octets data_;
};

// Whole import without user interface (zempra-cli): file, column or channel (from 0), interval
// (width 0: to the end; the start/width rule of the selection panel), scaling, then the
// resampling into 16384 points (the .trc rule unless asked otherwise). `out` is written only on IMP_OK.
// What was read, for the command line's report.
struct ResumeImport {
    int genre = IMPORT_AUCUN;
    int colonne = 0, colonnes = 0;
    int64_t valeurs = 0;
    int echelle = ECHELLE_AJUSTE;
    std::string description;
};
struct OptionsImport {
    ChoixTexte texte;
    ResumeImport* resume = nullptr;   // when given, filled on success
    int colonne = -1;                 // -1: the file's default column (FormatImport::colonneDefaut)
    int64_t debut = 0;
    int64_t largeur = 0;
    int echelle = ECHELLE_DEFAUT;
    double amplitude = 1.0;
    double offset = 0.0;
    std::string variable;   // .mat: the variable to read (empty: the first numeric one)
    core::Reechantillonnage reechantillonnage = core::Reechantillonnage::Choix;   // into 16384 points
};
int ImporteFichier(const std::string& path, const OptionsImport& o, double* out, ErreurImport* e);
// The codes of a column as the selection panel takes them (size checked: 2 .. INT32_MAX).
int CodesImport(const Valeurs& v, int echelle, double amplitude, double offset, Echantillons* codes, ErreurImport* e);
