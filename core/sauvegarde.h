// The one way every file is written: whole or not at all.
#pragma once

#include <cstddef>
#include <string>

enum {
    SAUVE_OK = 0,
    SAUVE_ERR_OUVERTURE = -1,   // cannot be created (folder missing or read-only), or a FIFO without reader
    SAUVE_ERR_ECRITURE = -2,    // could not be written whole (full disk, a full device): the old file is intact
    SAUVE_ERR_TYPE = -3         // a directory, socket or block device: left alone
};

// Writes `taille` bytes to `chemin` (the bytes of the name, never re-encoded). A path that is, or
// resolves through links to, a regular file or nothing gets a temporary file in the target's folder,
// written, flushed to disk and renamed over it (the old file's mode kept). A FIFO with a reader or a
// character device is written straight into; nothing that is not a regular file is ever replaced.
int SauveFichier(const std::string& chemin, const void* donnees, size_t taille);
inline int SauveFichier(const std::string& chemin, const std::string& contenu) {
    return SauveFichier(chemin, contenu.data(), contenu.size());
}
