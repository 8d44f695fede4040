// Seams through which the desktop program receives what the engine would show
// in its own windows. The console leaves them all empty: messages then go to
// fpMessages and the run has no progress or stop hooks.
#pragma once

namespace engine {

struct EngineUi {
    // Set by the desktop program: CheckJobOptions clears bSuppressScript first.
    bool guiBuild = false;
    // Receives each ReportMessage text as one line for the progress dialog's error
    // list: formatted into 400 bytes, line feeds turned into blanks.
    void (*reportMessage)(const char* text) = nullptr;
    // A message box captioned "Error" with the error icon.
    void (*errorBox)(const char* text) = nullptr;
    // Conversion progress: the number of files, then one call per file; a
    // stepPage result of 0 means the user pressed Stop.
    void (*setPageTotal)(int total) = nullptr;
    int (*stepPage)() = nullptr;
};

EngineUi& Ui();

} // namespace engine
