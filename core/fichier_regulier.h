// Opening a file for reading only when it is a regular file: a FIFO or a device would block.
#pragma once

#include <QFile>

enum { REGULIER_OK = 0, REGULIER_ERR_OUVERTURE = -1, REGULIER_ERR_TYPE = -2 };
// Opens `f` (its file name set) read-only. REGULIER_ERR_TYPE for a directory, FIFO, socket or
// device, without blocking; REGULIER_ERR_OUVERTURE when it does not exist or cannot be read.
int OuvreFichierRegulier(QFile& f);
