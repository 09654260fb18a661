// The settings file zempra.ini: reading, and writing through a temporary file moved over the old
// one only once complete. Works on the globals of shell/main.h; no user interface.
#pragma once

#include <QByteArray>

#include <string>

// Takes the settings from a file's text; returns its save-on-exit flag.
int LitIniTexte(const QByteArray& data);
// Reads repIni; returns the save-on-exit flag, or -1 when the file cannot be opened.
int LitIni();
// The file's new text at a quit with the option unticked, from the old text.
std::string TexteIniNonCoche(const QByteArray& ancien);
// The file's text with the option ticked.
std::string TexteIniCoche();
// False when the file could not be written whole; the old file is then left as it was.
bool EcritFichier(const std::string& path, const std::string& contenu);
bool EcritIniCoche();
// Nothing is written when there is no readable old file.
bool EcritIniNonCoche();
