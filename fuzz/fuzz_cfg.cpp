// libFuzzer target: the .cfg reader, sending what it reads to a scripted generator.
#include "memfile.h"
#include "remote/transfert.h"
#include "script_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile file;
    auto script = OuvreSessionScript();
    const int r = LitConfig(file.hold(data, size));
    // The scripted generator answers no query: a setting that asks ends the sending.
    if (r != CFG_OK && r != CFG_ERR_FORMAT && r != CFG_ERR_GENERATEUR) std::abort();
    return 0;
}
