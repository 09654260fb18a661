// A driver session on a scripted generator: what the driver writes is dropped, its reads get the
// replies queued by the fuzz input.
#pragma once

#include "driver/rq7310.h"
#include "platform/ui/userint.h"
#include "tests/driver/script_backend.h"

#include <cstdlib>
#include <memory>

// The fuzz target's generator, on the scripted session.
inline Generateur& G() {
    static Generateur* g = new Generateur;   // never destroyed: the VISA layer may be gone first
    return *g;
}

inline std::shared_ptr<Script> OuvreSessionScript() {
    static std::shared_ptr<Script> script = [] {
        auto s = std::make_shared<Script>();
        SetDelayScale(0);   // the driver's settling pauses
        visa::clearBackends();
        visa::registerBackend(std::make_shared<ScriptBackend>(s));
        ViSession rm = 0, session = 0;
        if (viOpenDefaultRM(&rm) != VI_SUCCESS ||
            viOpen(rm, ScriptBackend::kResource, VI_EXCLUSIVE_LOCK, 0, &session) != VI_SUCCESS)
            std::abort();
        G().Adopte(rm, session, 25000000.0, false);
        return s;
    }();
    script->writes.clear();
    script->replies.clear();
    return script;
}
