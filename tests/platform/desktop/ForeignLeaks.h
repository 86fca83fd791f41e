#pragma once

namespace desktop_testing {

// Mesa's GL stack keeps a few hundred bytes in libraries that it unloads at exit; once they
// are gone, a sanitizer build's leak checker sees that memory as leaked from an unknown module
// and cannot be told to ignore it. Called once a GL context exists, this keeps every loaded
// library until the process ends, so what they hold stays reachable and the leak checker goes
// on checking the game's own code.
void KeepGraphicsLibrariesLoaded();

}  // namespace desktop_testing
