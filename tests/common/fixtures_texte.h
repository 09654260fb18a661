// Small text files laid out as instruments, spreadsheets and simulators write them, with the
// column read when none is asked for and its values: one table for the codec, the command line
// and the import panel.
#pragma once

#include <string>
#include <vector>

struct FixtureTexte {
    const char* nom;
    const char* fichier;   // its name: the extension gives the kind
    std::string contenu;
    int colonne;    // the default column, from 1
    int colonnes;   // columns offered
    std::vector<double> valeurs;
    bool ambigu = false;   // commas: separators or decimal marks
    long long aCote = 0;   // rows with a header beside the data
};

// ASCII text as UTF-16, either byte order, with or without its byte-order mark.
inline std::string EnUtf16(const std::string& s, bool gros, bool bom) {
    std::string r;
    if (bom) r += gros ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (char c : s) r += gros ? std::string{'\0', c} : std::string{c, '\0'};
    return r;
}

inline std::vector<FixtureTexte> FixturesTexte() {
    const std::string utf16 = "t\tv\r\n0\t1,5\r\n1\t2,5\r\n2\t-1\r\n";
    return {
        {"time then volts", "tv.csv", "t,v\n0,0.5\n0.001,-0.25\n0.002,1\n0.003,0\n", 2, 2, {0.5, -0.25, 1, 0}},
        {"values then an index", "vi.csv", "v;n\n0,5;0\n-1,5;1\n2;2\n3;3\n", 1, 2, {0.5, -1.5, 2, 3}},
        {"scope: header in columns 1-2, time and volts in 4-5, CRLF",
         "scope.csv",
         "Record Length,8,,-0.000004,0.02\r\nSample Interval,1e-06,,-0.000003,0.04\r\n"
         "Trigger Point,4,,-0.000002,0.06\r\nSource,CH1,,-0.000001,0.04\r\n"
         "Firmware Version,FV:v1.2,,0.000000,0.02\r\n,,,0.000001,0\r\n,,,0.000002,-0.02\r\n,,,0.000003,-0.04\r\n",
         5,
         5,
         {0.02, 0.04, 0.06, 0.04, 0.02, 0, -0.02, -0.04},
         false,
         5},
        {"one column of decimal commas",
         "de.csv",
         "0,50000\n-0,25000\n1,00000\n0,75000\n",
         1,
         1,
         {0.5, -0.25, 1, 0.75},
         true},
        {"an index and integers", "ii.csv", "0,5\n1,7\n2,3\n3,9\n", 2, 2, {5, 7, 3, 9}, true},
        {"quoted decimal commas",
         "q.csv",
         "\"t\",\"v\"\n\"0\",\"0,5\"\n\"1\",\"-0,25\"\n\"2\",\"1\"\n",
         2,
         2,
         {0.5, -0.25, 1}},
        {"UTF-16 with its mark", "u16.txt", EnUtf16(utf16, false, true), 2, 2, {1.5, 2.5, -1}},
        {"UTF-16 big-endian without a mark", "u16be.txt", EnUtf16(utf16, true, false), 2, 2, {1.5, 2.5, -1}},
        {"sep= line", "sep.csv", "sep=;\nt;v\n0;1\n1;3\n2;2\n", 2, 2, {1, 3, 2}},
        {"one row of values", "row.csv", "1,2.5,-3,4,0.5\n", 1, 1, {1, 2.5, -3, 4, 0.5}},
        {"stepped simulator export: step 1",
         "step.txt",
         "time\tV(out)\nStep Information: R=1  (Run: 1/2)\n0\t1\n1e-3\t-1\n2e-3\t0.5\n"
         "Step Information: R=2  (Run: 2/2)\n0\t2\n1e-3\t-2\n2e-3\t1\n",
         2,
         2,
         {1, -1, 0.5}},
        {"every column rises: the last", "up.csv", "0,0\n1,1\n2,2.5\n", 2, 2, {0, 1, 2.5}},
    };
}
