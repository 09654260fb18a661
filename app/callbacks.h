// The application's callbacks, bound by the names the panel layouts give them.
#pragma once

// Registers every panel, control and menu callback of the application with the engine.
// Called once before any panel is loaded (program start-up, tests, benchmarks).
void RegisterAppCallbacks();
