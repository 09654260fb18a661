// Where the program's own files are found.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/ui/userint.h"

// The program's files: beside the executable when zempra.uir is there, else in ../share/zempra.
TEST(DossierProgramme, BuildTreePortableCopyOrInstalledTree) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString racine = tmp.path();
    auto fichier = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(racine + "/" + rel).absolutePath());
        QFile f(racine + "/" + rel);
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(fichier("installe/bin/zempra"));
    ASSERT_TRUE(fichier("installe/share/zempra/zempra.uir"));
    ASSERT_TRUE(fichier("portable/bin/zempra.uir"));
    ASSERT_TRUE(fichier("portable/share/zempra/zempra.uir"));
    ASSERT_TRUE(fichier("nu/bin/zempra"));
    ASSERT_TRUE(QDir().mkpath(racine + "/nu/share/zempra"));   // no layouts there
    struct {
        const char* exe;
        const char* attendu;
    } const cas[] = {
        {"installe/bin", "installe/share/zempra"},
        {"portable/bin", "portable/bin"},
        {"nu/bin", "nu/bin"},   // nothing found: the executable's folder, where the missing file is reported
    };
    for (const auto& c : cas) {
        const std::string exe = (racine + "/" + c.exe).toStdString();
        EXPECT_EQ(QDir::cleanPath(QString::fromStdString(ProjectDirectoryOf(exe))), racine + "/" + c.attendu) << c.exe;
    }
}
