// Generator menu transfers: store send/read panels and configuration files.
#pragma once

#include "core/document.h"
#include "instrument/configuration.h"
#include "instrument/generator.h"

#include <string>

class Generateur;

void GestionTransfert(int menuBar, int menuItem, void* callbackData, int panel);
// Before the store-send dialog opens: its frequency, amplitude and offset from the document's playback
// settings (what is accepted there goes back to them), the amplitude limit of the channel chosen, no
// progress shown.
void PrepareEnvarb(int panel);
// The same with these playback settings as the defaults.
void PrepareEnvarb(int panel, const core::Playback& lecture);
int TraitEnvarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int TraitLecarb(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Store `store` (1..10) of `g` read as a document named after the store (one undo step): a new one unless
// the current one is untitled and unchanged; a failure is told and leaves the documents as they were.
// True once done or told.
bool OuvreStock(Generateur& g, int store);
// The store-send dialog, bound to `g`, for the waveform file `path` (read as the waveform library reads
// it) to store `store`: the file's name as the store's, the document's playback settings as defaults, which
// the send leaves unchanged. A file that cannot be read is told and nothing opens.
void EnvoieFichierStock(Generateur& g, int store, const std::string& path);
// The same for the points of `doc` as they are now (an open document, not necessarily the current one):
// its file name (or "ARB") as the store's, its playback settings as defaults.
void EnvoieDocumentStock(Generateur& g, int store, const core::WaveformDocument& doc);
// A store read (rq7310_ArbRead) of `g` that failed with status `st` told as the store read tells it: a
// generator that does not answer (a lost link was told already), or store `store` that sent no waveform.
void DitEchecLecture(Generateur& g, int st, int store);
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
