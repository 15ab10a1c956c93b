// The one road to speech. Any thread queues; the UI thread speaks all that has gathered as one utterance.
#pragma once

#include <string>

void InitSpeechQueue();
void ShutdownSpeechQueue();

// With `interrupt`, speech in progress is stopped first. Texts are dropped while the queue is not running.
void SpeakText(const std::string& text, bool interrupt = true);
void SpeakTextPtr(const char* text, bool interrupt = true);
void SpeakWideText(const std::wstring& text, bool interrupt = true);
void SpeakWidePtr(const wchar_t* text, bool interrupt = true);
// Speaks the translation of `key`, with interrupt.
void SpeakTranslated(const char* key);
// The same for a key that holds "%d" once or twice.
void SpeakCounts(const char* key, std::size_t first, std::size_t second = 0);

// UI thread only, and only for WM_SPEECH_QUEUE. Work that holds the thread is therefore heard with what was said before
// it, as one utterance: "Searching, 3 results".
void DrainSpeechQueue();
