// Small files written and read back whole, for the codec tests.
#pragma once

#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

inline std::string Ecrit(const QTemporaryDir& d, const char* nomFichier, const std::string& contenu) {
    std::string p = d.filePath(nomFichier).toStdString();
    std::ofstream(p, std::ios::binary).write(contenu.data(), std::streamsize(contenu.size()));
    return p;
}

inline std::string Lit(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
