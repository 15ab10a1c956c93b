// Speech through whichever screen reader runs: NVDA, JAWS or Narrator. Silent when none does.
//
// Call from the UI thread only. No set-up is needed, and the reader is looked for anew on every call. The calls return
// at once and reach the reader in order, so a reader that hangs never holds up the caller.
#pragma once

namespace speech {

// With `interrupt`, what the reader is still saying is dropped first.
void Say(const wchar_t* text, bool interrupt);

void Stop();

}  // namespace speech
