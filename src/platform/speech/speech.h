// Speech through whichever screen reader runs: NVDA, JAWS or Narrator. Silent when none does.
//
// Call from the UI thread only. No set-up is needed, and the reader is looked for anew on every call. A call returns
// when the reader has the text, so that it comes before whatever the reader notices next, such as a change of focus.
// A reader that hangs holds up one call for half a second, and no further one.
#pragma once

namespace speech {

// With `interrupt`, what the reader is still saying is dropped first.
void Say(const wchar_t* text, bool interrupt);

void Stop();

}  // namespace speech
