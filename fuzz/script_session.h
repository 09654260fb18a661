// A driver session on a scripted generator: what the driver writes is dropped, its reads get the
// replies queued by the fuzz input.
#pragma once

#include "driver/rq7310.h"
#include "driver/rq7310_session.h"
#include "platform/ui/userint.h"
#include "tests/driver/script_backend.h"

#include <cstdlib>
#include <memory>

inline std::shared_ptr<Script> OuvreSessionScript() {
    static std::shared_ptr<Script> script = [] {
        auto s = std::make_shared<Script>();
        SetDelayScale(0);   // the driver's settling pauses
        visa::clearBackends();
        visa::registerBackend(std::make_shared<ScriptBackend>(s));
        if (viOpenDefaultRM(&sessionCom) != VI_SUCCESS ||
            viOpen(sessionCom, ScriptBackend::kResource, VI_EXCLUSIVE_LOCK, 0, &sessionUSB) != VI_SUCCESS)
            std::abort();
        FreqMax = 25000000.0;
        return s;
    }();
    script->writes.clear();
    script->replies.clear();
    return script;
}
