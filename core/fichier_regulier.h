// Opening a file for reading only when it is a regular file: a FIFO or a device would block.
#pragma once

#include <QFile>

#include <string>

enum { REGULIER_OK = 0, REGULIER_ERR_OUVERTURE = -1, REGULIER_ERR_TYPE = -2 };
// Opens `f` (its file name set) read-only. REGULIER_ERR_TYPE for a directory, FIFO, socket or
// device, without blocking; REGULIER_ERR_OUVERTURE when it does not exist or cannot be read.
int OuvreFichierRegulier(QFile& f);
// The same with the bytes of the name, never re-encoded (a name that is not UTF-8 still opens).
int OuvreFichierRegulier(QFile& f, const std::string& chemin);
// True when both names lead to the same existing file, through any link.
bool MemeFichier(const std::string& a, const std::string& b);
