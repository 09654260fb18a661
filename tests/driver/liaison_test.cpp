// What the user types made a resource name; the kind of link a resource is.
#include "driver/liaison.h"
#include "langue/catalogue.h"
#include "shell/main.h"

#include <gtest/gtest.h>

// Checks two helpers with tables of inputs: one turns what the user typed into a resource name,
// the other tells the kind of link from such a name. A bare host becomes an INSTR resource,
// host:port a SOCKET one, and a full resource name passes unchanged. Input that cannot be used
// gives an empty string: port 65535 is accepted, while 0 and 65536 are not.
TEST(AdresseVersRessource, HostsPortsAndResourceStrings) {
    struct Case {
        const char* typed;
        const char* resource;
    };
    const Case cases[] = {
        {"192.168.1.20", "TCPIP::192.168.1.20::INSTR"},
        {"  gen-3.lab.example ", "TCPIP::gen-3.lab.example::INSTR"},
        {"192.168.1.20:5025", "TCPIP::192.168.1.20::5025::SOCKET"},
        {"localhost:65535", "TCPIP::localhost::65535::SOCKET"},
        {"TCPIP0::10.0.0.5::inst0::INSTR", "TCPIP0::10.0.0.5::inst0::INSTR"},
        {"USB0::0xF4ED::0x7320::SN1::INSTR", "USB0::0xF4ED::0x7320::SN1::INSTR"},
        {"GPIB0::7::INSTR", "GPIB0::7::INSTR"},
        {"", ""},
        {"host:0", ""},
        {"host:65536", ""},
        {"host:50a", ""},
        {"host:", ""},
        {"two words", ""},
        {"TCPIP0::::SOCKET", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AdresseVersRessource(c.typed), c.resource) << c.typed;
}

// The serial number decides between a real USB generator and a simulated one: RQ7320S000001 and
// RQ7320S000142 share the same ids, yet only the second is simulated. Letter case does not matter.
TEST(GenreRessource, ByInterfaceAndTheSimulatedModels) {
    struct Case {
        const char* resource;
        GenreLien genre;
        const char* text;
    };
    const Case cases[] = {
        {"USB0::0xF4ED::0x7320::RQ7320S000001::INSTR", GenreLien::Usb, "USB"},
        {"USB0::0xF4ED::0x7320::RQ7320S000142::INSTR", GenreLien::Simule, "simulated"},
        {"usb0::0xf4ed::0x7310::rq7310s000087::instr", GenreLien::Simule, "simulated"},
        {"TCPIP0::127.0.0.1::5025::SOCKET", GenreLien::Lan, "LAN"},
        {"TCPIP::gen::INSTR", GenreLien::Lan, "LAN"},
        {"GPIB0::7::INSTR", GenreLien::Visa, "VISA"},
    };
    // The expected texts are the English ones, which TexteGenreLien gives for language 1.
    langue = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(GenreRessource(c.resource), c.genre) << c.resource;
        EXPECT_EQ(TexteGenreLien(GenreRessource(c.resource)), c.text) << c.resource;
    }
}
