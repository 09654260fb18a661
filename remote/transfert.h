// Generator menu transfers: store send/read panels and configuration files.
#pragma once

#include "instrument/configuration.h"
#include "instrument/generator.h"

#include <string>

void GestionTransfert(int menuBar, int menuItem, void* callbackData, int panel);
// Before the store-send dialog opens: its frequency, amplitude and offset from the document's playback
// settings (what is accepted there goes back to them), the amplitude limit of the channel chosen, no
// progress shown.
void PrepareEnvarb(int panel);
int TraitEnvarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitLecarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Store `store` (1..10) read into the document as one undo step named after the store, after the
// unsaved-changes question; a failure is told and leaves the document as it was. False when the user
// cancelled at the question.
bool OuvreStock(int store);
// A store read (rq7310_ArbRead) that failed with status `st` told as the store read tells it: a generator that
// does not answer (a lost link was told already), or store `store` that sent no waveform.
void DitEchecLecture(int st, int store);
// The store-send dialog for the waveform file `path` (read as the waveform library reads it) to store
// `store`: the file's name as the store's, the document's playback settings as defaults, which the send
// leaves unchanged. A file that cannot be read is told and nothing opens.
void EnvoieFichierStock(int store, const std::string& path);
void EnvoiConfig(const std::string& path);

// A store name the generator keeps whole, a store listed as empty: instrument/generator.h.
using instrument::NomStockValide;
using instrument::StockNomVide;

// ---- .cfg without the user interface: instrument/configuration.h on the current generator
// (both channels' state and, in a ninth line, the arbitrary waveform each plays; eight-line files
// read and send as before)
using instrument::CFG_ERR_FORMAT;
using instrument::CFG_ERR_GENERATEUR;
using instrument::CFG_ERR_OUVERTURE;
using instrument::CFG_OK;
int EcritConfig(const std::string& path);
int LitConfig(const std::string& path);
int VerifieConfig(const std::string& path);
