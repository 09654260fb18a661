// libFuzzer target: zempra.ini, read at start-up and rewritten at a quit with the option unticked.
// What was read writes back and reads again to the same settings.
#include "memfile.h"
#include "shell/ini.h"
#include "shell/main.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemFile file;
    repIni = file.hold(data, size);
    const int flag = LitIni();
    if (flag != 0 && flag != 1) std::abort();
    const std::string nonCoche = TexteIniNonCoche(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (nonCoche.compare(0, 2, "0\n") != 0) std::abort();
    const int lu = langue, i0 = Impress[0], i1 = Impress[1];
    if (LitIniTexte(QByteArray::fromStdString(TexteIniCoche())) != 1) std::abort();
    if (langue != lu || Impress[0] != i0 || Impress[1] != i1) std::abort();
    return 0;
}
