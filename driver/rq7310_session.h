// VISA sessions of the instrument driver (tests and tools attach their own).
#pragma once

#include "platform/visa/visa.h"

extern ViSession sessionCom;   // resource manager
extern ViSession sessionUSB;   // the generator

#include <cstddef>
#include <functional>

namespace instrument {
class Generator;
}

// The window layer's current generator: one object, made on first use; its lost link closes the
// connection, updates the toolbar and tells the user.
instrument::Generator& GenerateurCourant();
// The current generator on the session the globals above name (tests and tools open their own):
// what the driver's free functions use.
instrument::Generator& GenerateurSynchronise();

namespace rq7310 {

// Reads text replies, each up to its line feed (`count` bytes of it kept, the rest of a longer
// one read and dropped), until `wanted` takes one or the session's timeout has passed since the
// call. Returns VI_SUCCESS with the reply in `buffer` (count + 1 bytes, zero-terminated; *length
// is the text up to its first zero byte), or the status of the read that failed.
int readReply(char* buffer, size_t count, size_t* length, const std::function<bool(const char*, size_t)>& wanted);
// Reads and drops the rest of a message, within the session's timeout.
int drainMessage();

}   // namespace rq7310
