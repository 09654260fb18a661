// The settings file zempra.ini: reading, and writing through a temporary file moved over the old
// one only once complete. Works on the globals of shell/main.h; no user interface.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

#include <climits>
#include <string>

// The language of a missing, empty or damaged file (English).
constexpr int LANGUE_DEFAUT = 1;
// The longest recent-file line kept: a '_' and the longest path the system opens.
#if defined(PATH_MAX)
constexpr int LONGUEUR_MAX_ENTREE = PATH_MAX;
#else
constexpr int LONGUEUR_MAX_ENTREE = 260;
#endif

// Why zempra.ini could not be read (shell/main.h's repIni or any path).
enum { INI_ABSENT = 0, INI_PAS_FICHIER = 1, INI_LIEN_MORT = 2, INI_ILLISIBLE = 3 };
int RaisonIni(const std::string& chemin);
// Reads repIni at start-up; returns the save-on-exit flag. A missing file is written with the
// defaults; one that cannot be read (not a regular file, a link to nothing, no access) is left
// alone for the session, the defaults are used, and a message says why, once.
// The settings of a first start: the default language, landscape colour printing.
void ValeurParDefaut();
int ChargeIni();

// QSettings on a private copy of a settings file (zempra-fenetre.ini): the file is read only when it is
// a regular file, and what changed goes back through SauveFichier when the object goes (QSettings' own
// commit would empty the file on a full disk). A file that is not a regular one is never written.
struct CopieReglages {
    explicit CopieReglages(const std::string& chemin);
    QString Copie() const;
    QTemporaryDir dossier;
    std::string cible;
    QByteArray avant;
    bool garde = false;   // not ours to write
};
class ReglagesFichier : private CopieReglages, public QSettings {
public:
    explicit ReglagesFichier(const std::string& chemin);
    ~ReglagesFichier() override;
};
// Takes the settings from a file's text; returns its save-on-exit flag.
int LitIniTexte(const QByteArray& data);
// Reads repIni; returns the save-on-exit flag, or -1 when the file cannot be opened.
int LitIni();
// The file's new text at a quit with the option unticked, from the old text.
std::string TexteIniNonCoche(const QByteArray& ancien);
// The file's text with the option ticked.
std::string TexteIniCoche();
// False when the file could not be written whole (or is left alone, see ChargeIni); the old file is then left as it
// was.
bool EcritFichier(const std::string& path, const std::string& contenu);
bool EcritIniCoche();
// Nothing is written when there is no readable old file.
bool EcritIniNonCoche();
