// VISA sessions of the instrument driver (tests and tools attach their own).
#pragma once

#include "platform/visa/visa.h"

extern ViSession sessionCom;   // resource manager
extern ViSession sessionUSB;   // the generator

#include <cstddef>
#include <functional>

namespace rq7310 {

// Reads text replies, each up to its line feed (`count` bytes of it kept, the rest of a longer
// one read and dropped), until `wanted` takes one or the session's timeout has passed since the
// call. Returns VI_SUCCESS with the reply in `buffer` (count + 1 bytes, zero-terminated; *length
// is the text up to its first zero byte), or the status of the read that failed.
int readReply(char* buffer, size_t count, size_t* length, const std::function<bool(const char*, size_t)>& wanted);
// Reads and drops the rest of a message, within the session's timeout.
int drainMessage();
// True on a link without END (raw socket): a message ends with the line feed the driver adds.
bool sansFin();

}   // namespace rq7310
