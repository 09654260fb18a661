// Resource names from what the user types, and the kind of link a resource is.
#pragma once

#include <string>
#include <vector>

// "host" -> TCPIP::host::INSTR, "host:port" -> TCPIP::host::port::SOCKET, a VISA resource
// string as written; "" when the text is none of these.
std::string AdresseVersRessource(const std::string& texte);

enum class GenreLien { Usb, Lan, Simule, Visa };
// The kind of link; `simules` are the resource names of the simulated generators.
GenreLien GenreRessource(const std::string& ressource, const std::vector<std::string>& simules);
